#pragma once
// Display command 60: the XY view of a trace window, as the new window's trace descriptors and the
// point pairs to plot. The refusals are xyRefusal (display_commands.h).
#include "files/trace_model.h"

#include <array>
#include <vector>

namespace vk::shell::display {

// The new window: kind 1, X axis -125 to 125 and Y axis -100 to 100 (raw units, 10 by 8
// divisions), scroll bar 0 to 250 at position 0 with view 250, title "<source title> : XY".
inline constexpr double kXYAxisXMin = -125;
inline constexpr double kXYAxisXMax = 125;
inline constexpr double kXYAxisYMin = files::kRawAxisMin;
inline constexpr double kXYAxisYMax = files::kRawAxisMax;
inline constexpr int kXYScrollMax = 250;
inline constexpr int kXYScrollView = 250;

// The slot of the trace under cursor 1 (its plot handle); slot 0 when no slot holds that plot.
int slotOfPlot(const files::WindowTraces& traces, int plotHandle);
// Occupied slots of a window.
int traceCount(const files::WindowTraces& traces);

struct XYViewPlan {
    int xSlot = 0; // the new window's xySource
    // The new window's five slots: scale, gain, offset, time base, kind flag and unit of the source
    // slot, and the smaller of its point count and the X trace's. Plot handles are 0: each slot of
    // ySlots gets the handle of its new plot; the X trace's slot keeps 0.
    std::array<files::TraceDescriptor, files::kSlotCount> descriptors{};
    std::vector<int> ySlots; // occupied slots other than the X trace, plotted Y against X
};

XYViewPlan xyViewPlan(const files::WindowTraces& source, int xSlot);

struct XYPoints {
    std::vector<double> x;
    std::vector<double> y;
};

// The first pointCount samples of the two traces as pairs, never more than either trace holds nor
// the 100000-point work buffers.
XYPoints xyPoints(const files::Trace& xTrace, const files::Trace& yTrace, int pointCount);

} // namespace vk::shell::display
