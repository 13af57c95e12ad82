#pragma once
// The layout of a graph window after a size event: graph and scroll bar sizes and the trace
// position markers. It works on the window that got the event.
#include "files/trace_model.h"
#include <array>
#include <optional>

namespace vk::shell::layout {

struct MarkerState {
    bool occupied = false; // the trace slot holds a trace (plot handle not 0)
    bool visible = false;  // the marker control (3 + slot) is visible
    int top = 0;           // the marker's top
    double position = 125; // the trace's position (raw units, 125 = centre line)
};

struct SizeInput {
    int panelWidth = 0;
    int panelHeight = 0;
    int stripWidth = 0; // 0 or 170
    int graphWidth = 0;
    int graphHeight = 0;
    std::array<MarkerState, files::kSlotCount> markers{};
};

struct SizeLayout {
    std::optional<int> graphWidth; // with scrollWidth, when the width changes
    std::optional<int> scrollWidth;
    std::optional<int> graphHeight; // with scrollTop, when the height changes
    std::optional<int> scrollTop;
    std::array<std::optional<int>, files::kSlotCount> markerTop{}; // new tops of the markers that move
};

// PW - strip > 0 and unlike the graph width: graph width PW - strip, scroll bar width PW + 2 - strip.
// Graph height unlike PH - 15: graph height PH - 15, scroll bar top PH - 16, and each visible marker
// of an occupied slot: at the bottom (top + 16 = old graph height) to PH - 31; at the top (2) stays;
// any other to (225 - position) * (PH - 36) / 200 + 2, truncated.
SizeLayout graphSizeLayout(const SizeInput& in);

} // namespace vk::shell::layout
