#pragma once
// Display commands 55 and 56 (the zoom ladder) and 51 (delta cursors) as decisions on numbers.
#include "files/trace_model.h"
#include "shell/display/display_state.h"
#include "shell/layout/scroll_zoom.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace vk::shell::display {

// ---- Zoom in (55) and zoom out (56) ----

struct ZoomPlan {
    double zoom = 1;             // the window's new zoom factor
    layout::ZoomedScroll scroll; // the scroll bar's position and view size
    bool operator==(const ZoomPlan&) const = default;
};

// The point count of the first occupied slot (the width of an FFT window in bins); 0 when none.
int firstOccupiedPointCount(const files::WindowTraces& traces);

// axisMin: the graph's current X axis minimum. nullopt when nothing happens: a persistence window,
// the end of the ladder, zooming out of an XY or FFT window at 1; and also when the numbers from
// the window's file cannot give a scroll bar (an FFT window whose frequency step or point count is
// zero or not finite, an axis minimum or zoom factor that is not finite): then the zoom factor and
// the scroll bar stay as they are.
std::optional<ZoomPlan> zoomCommand(int kind, double zoom, bool zoomIn, double axisMin,
                                    const files::WindowTraces& traces);

// ---- Delta cursors (51) on a graph window ----

enum class DeltaSwitch { Nothing, On, Off };
// One cursor: switch on; more: switch off; none: nothing.
DeltaSwitch deltaSwitch(int cursorCount);

struct AxisRanges {
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
};

struct DeltaPositions {
    double x2 = 0; // cursor 2
    double y2 = 0;
    double x3 = 0; // cursor 3
    double y3 = 0;
    bool operator==(const DeltaPositions&) const = default;
};

// Where cursors 2 and 3 go when switched on: from the axis ranges when the memo was never saved
// (one fifth in from each side, a quarter down from the top and up from the bottom), else at the
// saved positions with X scaled by saved zoom / current zoom.
DeltaPositions deltaCursorsOn(const CursorMemo& memo, double zoom, const AxisRanges& axes);
// What is saved when they are switched off.
CursorMemo deltaCursorsOff(const DeltaPositions& positions, double zoom);

struct ControlTop {
    int control = 0;
    int top = 0;
    bool operator==(const ControlTop&) const = default;
};
// Controls 8, 9 and 10 of a graph window make room for the delta read-outs.
inline constexpr std::array<ControlTop, 3> kDeltaOnTops{{{8, 230}, {9, 230}, {10, 265}}};
inline constexpr std::array<ControlTop, 3> kDeltaOffTops{{{8, 125}, {9, 125}, {10, 160}}};

// ---- Delta cursors (51) on the real-time window ----

inline constexpr int kLiveGraph = 32;
inline constexpr int kLiveRs232 = 1; // interface type of an RS-232 link

struct LiveCursorPlace {
    int colourEntry = 0;
    double x = 0;
    double y = 0;
    bool operator==(const LiveCursorPlace&) const = default;
};
// When switched on: cursor 2 and cursor 3.
inline constexpr LiveCursorPlace kLiveCursor2{6, 76, 409600};
inline constexpr LiveCursorPlace kLiveCursor3{7, 424, 638976};

struct LiveDeltaPlan {
    bool on = false;
    int graphLeft = 0;   // 128 on, -2 off
    int cursorCount = 1; // 3 on, 1 off
    // Read-out controls to show or hide; a channel block left as it is is not listed.
    std::vector<std::pair<int, bool>> visibility;
    // When on: read-out texts and their DisplayColours entry (X1 and Y1 6, X2 and Y2 7).
    std::vector<std::pair<int, int>> textColours;
    // When on: the title text of channel c + 1 (index c) takes that channel's colour.
    std::array<int, 4> channelTitles{};
};

// nullopt with no cursor on the live graph. channelOn: the channels' on flags; channelMask and
// interfaceType from the instrument state (mask 9 on RS-232 leaves channels 2 and 3 alone, mask 3
// leaves channel 4 alone).
std::optional<LiveDeltaPlan> liveDeltaPlan(int cursorCount, const std::array<bool, 4>& channelOn,
                                           int interfaceType, int channelMask);

} // namespace vk::shell::display
