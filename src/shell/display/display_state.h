#pragma once
// The display commands' own per-window records, gathered in one record that tests can reset.
#include "files/trace_model.h"

#include <array>
#include <vector>

namespace vk::shell::display {

// Cursors 2 and 3 of a window as they were when the delta cursors were switched off, with the zoom
// factor of that moment; zoom 0 means never saved.
struct CursorMemo {
    double x2 = 0;
    double x3 = 0;
    double y2 = 0;
    double y3 = 0;
    double zoom = 0;
    bool operator==(const CursorMemo&) const = default;
};

struct DisplayState {
    std::array<CursorMemo, files::kWindowCount> Curs{};
    // Plot handles of the persistence graticule drawn in each window, so that a new graticule
    // replaces the old one instead of piling up.
    std::array<std::vector<int>, files::kWindowCount> graticulePlots{};
};

DisplayState& displayState();
void resetDisplayState();

// A new window at index w (File command New): its memo is never saved and it has no graticule.
void displayWindowCreated(DisplayState& state, int w);
// Window `closed` of `count` open windows closed: the records after it move down with their windows.
void displayWindowClosed(DisplayState& state, int closed, int count);

} // namespace vk::shell::display
