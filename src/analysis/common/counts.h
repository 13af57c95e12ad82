#pragma once
// Counts taken from ratios of times (samples per bit, samples per averaging time) with a tolerance
// for binary rounding: 1.9e-3 / 5e-6 is 379.99999999999994 in doubles and counts as 380.

namespace vk::analysis {

// q itself, or the whole number it lies within a few units of the last place of.
double nearWhole(double q);

// trunc(a / b) with that tolerance; b must not be 0. Quotients beyond +-9e18 are clamped there,
// NaN gives 0.
long long wholeRatio(double a, double b);

} // namespace vk::analysis
