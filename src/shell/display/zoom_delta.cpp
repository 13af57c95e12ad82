#include "shell/display/zoom_delta.h"

#include "shell/display/readouts.h"
#include "shell/display/window_kinds.h"
#include "shell/state/colour_entries.h"

#include <cmath>

namespace vk::shell::display {

int firstOccupiedPointCount(const files::WindowTraces& traces) {
    for (const auto& t : traces)
        if (t.inUse()) return t.descriptor.pointCount;
    return 0;
}

std::optional<ZoomPlan> zoomCommand(int kind, double zoom, bool zoomIn, double axisMin,
                                    const files::WindowTraces& traces) {
    const auto next = layout::zoomStep(kind, zoom, zoomIn);
    if (!next || !std::isfinite(*next) || *next <= 0 || !std::isfinite(axisMin)) return std::nullopt;
    const int points = firstOccupiedPointCount(traces);
    const double step = traces[0].descriptor.secondsPerPoint;
    if (window_kind::isFft(kind) && (points <= 0 || step == 0 || !std::isfinite(step))) return std::nullopt;
    const auto scroll = layout::zoomedScroll(kind, *next, axisMin, points, step);
    if (scroll.pageSize <= 0) return std::nullopt;
    return ZoomPlan{*next, scroll};
}

DeltaSwitch deltaSwitch(int cursorCount) {
    if (cursorCount == 1) return DeltaSwitch::On;
    if (cursorCount > 1) return DeltaSwitch::Off;
    return DeltaSwitch::Nothing;
}

DeltaPositions deltaCursorsOn(const CursorMemo& memo, double zoom, const AxisRanges& a) {
    if (memo.zoom == 0) {
        const double dx = a.xMax - a.xMin;
        const double dy = a.yMax - a.yMin;
        return {a.xMin + dx / 5, a.yMax - dy / 4, a.xMax - dx / 5, a.yMin + dy / 4};
    }
    // A current zoom that cannot divide keeps the saved X as it is.
    const double ratio = (zoom != 0 && std::isfinite(zoom)) ? memo.zoom / zoom : 1.0;
    return {memo.x2 * ratio, memo.y2, memo.x3 * ratio, memo.y3};
}

CursorMemo deltaCursorsOff(const DeltaPositions& p, double zoom) {
    return {p.x2, p.x3, p.y2, p.y3, zoom};
}

std::optional<LiveDeltaPlan> liveDeltaPlan(int cursorCount, const std::array<bool, 4>& channelOn,
                                           int interfaceType, int channelMask) {
    if (cursorCount <= 0) return std::nullopt;
    LiveDeltaPlan p;
    p.on = cursorCount == 1;
    p.graphLeft = p.on ? 128 : -2;
    p.cursorCount = p.on ? 3 : 1;
    for (int c : {7, 12, 13, 14, 15})
        p.visibility.emplace_back(c, p.on);
    for (int k = 1; k <= 4; ++k) {
        const bool rs232 = interfaceType == kLiveRs232;
        if (rs232 && channelMask == 9 && (k == 2 || k == 3)) continue;
        if (rs232 && channelMask == 3 && k == 4) continue;
        const bool visible = p.on && channelOn[static_cast<std::size_t>(k - 1)];
        p.visibility.emplace_back(7 + k, visible);
        for (int c = 12 + 4 * k; c <= 15 + 4 * k; ++c)
            p.visibility.emplace_back(c, visible);
    }
    if (p.on) {
        p.textColours = {{12, colour_entry::Cursor2}, {13, colour_entry::Cursor3}};
        for (int k = 1; k <= 4; ++k) {
            p.textColours.emplace_back(13 + 4 * k, colour_entry::Cursor2);
            p.textColours.emplace_back(14 + 4 * k, colour_entry::Cursor3);
            p.channelTitles[static_cast<std::size_t>(k - 1)] = 12 + 4 * k;
        }
    }
    return p;
}

} // namespace vk::shell::display
