/*
 * Turns ratios of doubles into whole counts: wholeRatio passes the quotient through nearWhole
 * before truncating, so one that rounding left just under an integer does not come out one short.
 */
#include "analysis/common/counts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vk::analysis {

double nearWhole(double q) {
    constexpr double kUnits = 8 * std::numeric_limits<double>::epsilon();
    const double nearest = std::nearbyint(q);
    return std::abs(q - nearest) <= kUnits * std::max(1.0, std::abs(q)) ? nearest : q;
}

long long wholeRatio(double a, double b) {
    const double q = nearWhole(a / b);
    constexpr double kLimit = 9.0e18; // inside long long
    // Tested first because NaN fails both limit comparisons below, and converting it to an integer
    // is undefined.
    if (std::isnan(q)) return 0;
    if (q >= kLimit) return static_cast<long long>(kLimit);
    if (q <= -kLimit) return -static_cast<long long>(kLimit);
    return static_cast<long long>(std::trunc(q));
}

} // namespace vk::analysis
