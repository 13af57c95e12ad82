/*
 * Turns raw samples into physical values: both whole-trace functions copy the samples with
 * storedSamples, then map the copy in place with their single-sample function. resultDescriptor
 * describes such output so that putting a result through either conversion again leaves its values
 * unchanged.
 */
#include "analysis/common/physical.h"

#include <algorithm>

namespace vk::analysis {

// With position 150 and gain 0.5, raw 175 lies 150 above the shifted zero and gives 75.
double centredValue(const files::TraceDescriptor& d, double raw) {
    const double v = raw - (d.position - files::kCentrePosition);
    return d.gain != 0 ? v * d.gain : v;
}

double offsetValue(const files::TraceDescriptor& d, double raw) {
    const double g = d.gain != 0 ? d.gain : 1.0;
    return raw * g - d.offset;
}

std::vector<double> storedSamples(const files::Trace& trace) {
    // A negative pointCount is raised to 0 before the cast, which would otherwise make it a huge
    // size.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(trace.descriptor.pointCount, 0)),
                                    files::sampleCount(trace.samples), files::kMaxDoubleSamples});
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = files::sampleAt(trace.samples, i);
    return out;
}

std::vector<double> centredValues(const files::Trace& trace) {
    std::vector<double> v = storedSamples(trace);
    for (double& x : v)
        x = centredValue(trace.descriptor, x);
    return v;
}

std::vector<double> offsetValues(const files::Trace& trace) {
    std::vector<double> v = storedSamples(trace);
    for (double& x : v)
        x = offsetValue(trace.descriptor, x);
    return v;
}

files::TraceDescriptor resultDescriptor(const files::TraceDescriptor& source) {
    files::TraceDescriptor d;
    d.position = files::kCentrePosition;
    d.offset = 0;
    d.secondsPerDivision = source.secondsPerDivision;
    d.secondsPerPoint = source.secondsPerPoint;
    d.pointCount = source.pointCount;
    d.unit = source.unit;
    // A gain of 0 is carried over as a mark; both conversions still read it as a factor of one.
    d.gain = source.gain != 0 ? 1.0 : 0.0;
    d.kindFlag = source.kindFlag == files::kind_flag::Uncalibrated ? files::kind_flag::Uncalibrated
                                                                   : files::kind_flag::Normal;
    return d;
}

} // namespace vk::analysis
