#pragma once
// Arithmetic between two traces (sum, difference, product, quotient) and the derivative and
// integral of one trace, on values already in physical units.
#include "files/trace_model.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vk::analysis::arithmetic {

// Operations of the settings; the result window's kind is the operation + 1.
namespace op {
inline constexpr int Sum = 1;
inline constexpr int Difference = 2;
inline constexpr int Product = 3;
inline constexpr int Quotient = 4;
inline constexpr int Derivative = 5;
inline constexpr int Integral = 6;
} // namespace op

// r[i] for i below the shorter length. A quotient whose divisor is 0 repeats the previous result;
// at the first sample, with nothing to repeat, it is 0.
std::vector<double> combine(int operation, std::span<const double> a, std::span<const double> b);

// The arithmetic result's descriptor: offset 0, the time base of A (the sample-index axis with
// 1 s per point when the time bases differ), the shorter point count, A's unit, gain 1 when both
// sources have a gain (else 0), uncalibrated when either source is.
files::TraceDescriptor combinedDescriptor(const files::TraceDescriptor& a, const files::TraceDescriptor& b,
                                          bool differentTimebases);

// y[0] = 0; y[i] = (x[i] - x[i-1]) / dt / 1e6 (change per microsecond). dt must not be 0.
std::vector<double> derivative(std::span<const double> x, double dt);
// y[0] = 0; y[i] = y[i-1] + dt (x[i] + x[i-1]) / 2 (trapezoid rule).
std::vector<double> integral(std::span<const double> x, double dt);

// The units of the results, "%s/µs" and "%s.s", cut to the unit field.
std::string derivativeUnit(const std::string& unit);
std::string integralUnit(const std::string& unit);

// The derivative's or integral's descriptor: offset 0, the source's time base and point count.
files::TraceDescriptor calculusDescriptor(const files::TraceDescriptor& source, int operation);

} // namespace vk::analysis::arithmetic
