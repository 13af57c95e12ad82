/*
 * Computes result samples and builds the descriptors that go with them, in separate functions that
 * keep nothing between calls. For two traces, combine and combinedDescriptor both cut to the
 * shorter one, so samples and point count agree when each source's count matches its samples. For
 * one trace, calculusDescriptor picks the unit that belongs to derivative or integral.
 */
#include "analysis/arithmetic/arithmetic.h"

#include "analysis/common/physical.h"
#include "platform/text/encoding.h"

#include <algorithm>

namespace vk::analysis::arithmetic {

namespace {

constexpr double kMicrosecondsPerSecond = 1e6;

// The appended µ takes two bytes in UTF-8, so a plain byte cut could split it.
std::string boundedUnit(std::string text) {
    return std::string(text::utf8Truncate(text, files::kUnitMaxChars));
}

} // namespace

std::vector<double> combine(int operation, std::span<const double> a, std::span<const double> b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::vector<double> r(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        switch (operation) {
        case op::Sum:
            r[i] = a[i] + b[i];
            break;
        case op::Difference:
            r[i] = a[i] - b[i];
            break;
        case op::Product:
            r[i] = a[i] * b[i];
            break;
        case op::Quotient:
            // With a = {6, 5, 8} and b = {2, 0, 4} the result is {3, 3, 2}; a run of zero divisors
            // holds the last quotient throughout.
            r[i] = b[i] != 0 ? a[i] / b[i] : (i > 0 ? r[i - 1] : 0.0);
            break;
        // Any other operation, Derivative and Integral included, leaves the zeros the vector was
        // filled with.
        default:
            break;
        }
    }
    return r;
}

files::TraceDescriptor combinedDescriptor(const files::TraceDescriptor& a, const files::TraceDescriptor& b,
                                          bool differentTimebases) {
    files::TraceDescriptor d = resultDescriptor(a);
    // Samples with the same index then lie at different times, so no common time axis exists.
    if (differentTimebases) {
        d.secondsPerDivision = files::kSampleIndexAxis;
        d.secondsPerPoint = 1.0;
    }
    d.pointCount = std::min(a.pointCount, b.pointCount);
    // A zero gain in either source carries through: 0.02 and 5 give 1, 0.02 and 0 give 0.
    d.gain = a.gain != 0 && b.gain != 0 ? 1.0 : 0.0;
    if (b.kindFlag == files::kind_flag::Uncalibrated) d.kindFlag = files::kind_flag::Uncalibrated;
    return d;
}

std::vector<double> derivative(std::span<const double> x, double dt) {
    std::vector<double> y(x.size(), 0.0);
    // Starts at 1 because the difference needs a predecessor. A rise of 2 with dt = 1e-6 gives 2 /
    // 1e-6 / 1e6 = 2 per microsecond.
    for (std::size_t i = 1; i < x.size(); ++i)
        y[i] = (x[i] - x[i - 1]) / dt / kMicrosecondsPerSecond;
    return y;
}

std::vector<double> integral(std::span<const double> x, double dt) {
    std::vector<double> y(x.size(), 0.0);
    // Each step adds one trapezoid to the running sum: x = {0, 2, 4} with dt = 0.5 gives {0, 0.5,
    // 2}.
    for (std::size_t i = 1; i < x.size(); ++i)
        y[i] = y[i - 1] + dt * (x[i] + x[i - 1]) / 2;
    return y;
}

std::string derivativeUnit(const std::string& unit) {
    return boundedUnit(unit + "/µs");
}

std::string integralUnit(const std::string& unit) {
    return boundedUnit(unit + ".s");
}

files::TraceDescriptor calculusDescriptor(const files::TraceDescriptor& source, int operation) {
    files::TraceDescriptor d = resultDescriptor(source);
    // Every operation other than Derivative gets the integral's unit.
    d.unit = operation == op::Derivative ? derivativeUnit(source.unit) : integralUnit(source.unit);
    return d;
}

} // namespace vk::analysis::arithmetic
