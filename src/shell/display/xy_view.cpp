#include "shell/display/xy_view.h"

#include <algorithm>

namespace vk::shell::display {

int slotOfPlot(const files::WindowTraces& traces, int plotHandle) {
    for (int k = 0; k < files::kSlotCount; ++k)
        if (traces[static_cast<std::size_t>(k)].descriptor.plotHandle == plotHandle) return k;
    return 0;
}

int traceCount(const files::WindowTraces& traces) {
    return static_cast<int>(
        std::count_if(traces.begin(), traces.end(), [](const auto& t) { return t.inUse(); }));
}

XYViewPlan xyViewPlan(const files::WindowTraces& source, int xSlot) {
    XYViewPlan plan;
    plan.xSlot = std::clamp(xSlot, 0, files::kSlotCount - 1);
    const auto& x = source[static_cast<std::size_t>(plan.xSlot)].descriptor;
    for (int k = 0; k < files::kSlotCount; ++k) {
        const auto& from = source[static_cast<std::size_t>(k)];
        auto& to = plan.descriptors[static_cast<std::size_t>(k)];
        to.unitsPerDivision = from.descriptor.unitsPerDivision;
        to.gain = from.descriptor.gain;
        to.offset = from.descriptor.offset;
        to.secondsPerDivision = from.descriptor.secondsPerDivision;
        to.kindFlag = from.descriptor.kindFlag;
        to.unit = from.descriptor.unit;
        to.pointCount = std::min(from.descriptor.pointCount, x.pointCount);
        if (k != plan.xSlot && from.inUse()) plan.ySlots.push_back(k);
    }
    return plan;
}

XYPoints xyPoints(const files::Trace& xTrace, const files::Trace& yTrace, int pointCount) {
    const std::size_t n =
        std::min({static_cast<std::size_t>(std::max(pointCount, 0)), files::sampleCount(xTrace.samples),
                  files::sampleCount(yTrace.samples), files::kMaxDoubleSamples});
    XYPoints p;
    p.x.reserve(n);
    p.y.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        p.x.push_back(files::sampleAt(xTrace.samples, i));
        p.y.push_back(files::sampleAt(yTrace.samples, i));
    }
    return p;
}

} // namespace vk::shell::display
