#include "analysis/common/physical.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vk::analysis {

double centredValue(const files::TraceDescriptor& d, double raw) {
    const double v = raw - (d.position - files::kCentrePosition);
    return d.gain != 0 ? v * d.gain : v;
}

double offsetValue(const files::TraceDescriptor& d, double raw) {
    const double g = d.gain != 0 ? d.gain : 1.0;
    return raw * g - d.offset;
}

std::vector<double> storedSamples(const files::Trace& trace) {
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

long long wholeRatio(double a, double b) {
    const double q = a / b;
    constexpr double kLimit = 9.0e18; // inside long long
    if (std::isnan(q)) return 0;
    if (q >= kLimit) return static_cast<long long>(kLimit);
    if (q <= -kLimit) return -static_cast<long long>(kLimit);
    const double nearest = std::nearbyint(q);
    // A few units of the last place of the quotient.
    if (std::abs(q - nearest) <= 8 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::abs(q)))
        return static_cast<long long>(nearest);
    return static_cast<long long>(std::trunc(q));
}

} // namespace vk::analysis
