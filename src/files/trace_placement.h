#pragma once
// Number rules of placing an opened trace: its position marker beside the graph. The backing
// file names are in shell/windows_files/backing_files.h.
#include <string>

namespace vk::files {

struct PositionMarker {
    bool placed = false;    // false: the position was out of reach, reset it to 125, no marker
    int top = 0;            // pixels from the top of the window
    bool clamped = false;   // pinned to an edge: its text becomes markerText
    std::string markerText; // "<slot+1> >" when clamped
};

// The marker of trace slot `slot` at raw position `position` on a graph control `graphHeight`
// pixels high: top = (225 - position) x (H - 20) / 200 + 2, kept between 2 and H - 16. A marker is
// 16 pixels high: its middle runs from 10 pixels below the graph's top (position 225) to 10 above
// its bottom (position 25), where the graph's plot area begins and ends (kPlotInset).
inline constexpr int kMarkerHeight = 16;
inline constexpr int kPlotInset = 10;
PositionMarker positionMarker(int position, int graphHeight, int slot);

} // namespace vk::files
