#include "analysis/power/average_power.h"

#include "analysis/common/counts.h"
#include "analysis/common/physical.h"

#include <algorithm>
#include <cmath>

namespace vk::analysis::power {

std::optional<std::size_t> averagingCount(double seconds, double dt, std::size_t n) {
    if (!(dt > 0) || !std::isfinite(dt) || !std::isfinite(seconds)) return std::nullopt;
    const long long k = wholeRatio(seconds, dt);
    if (n < 2 || k < 1 || static_cast<unsigned long long>(k) > n - 1) return std::nullopt;
    return static_cast<std::size_t>(k);
}

std::vector<double> averagePower(std::span<const double> v, std::span<const double> i, std::size_t k) {
    const std::size_t n = std::min(v.size(), i.size());
    std::vector<double> out(n, 0.0);
    if (k == 0 || k >= n) return out;
    // The sum of the K products before j, carried along: add the newest, drop the oldest. Long
    // double keeps the dropped terms from leaving rounding behind over long records.
    long double sum = 0;
    for (std::size_t m = 0; m < k; ++m)
        sum += static_cast<long double>(v[m]) * i[m];
    const long double kk = static_cast<long double>(k);
    for (std::size_t j = k; j < n; ++j) {
        out[j] = static_cast<double>(sum / kk);
        sum += static_cast<long double>(v[j]) * i[j];
        sum -= static_cast<long double>(v[j - k]) * i[j - k];
    }
    return out;
}

files::TraceDescriptor powerDescriptor(const files::TraceDescriptor& voltage,
                                       const files::TraceDescriptor& current) {
    files::TraceDescriptor d = resultDescriptor(voltage);
    d.unit = std::string{"W"}; // a moved string: GCC 12 misreads assigning the literal (-Wrestrict)
    d.gain = voltage.gain != 0 && current.gain != 0 ? 1.0 : 0.0;
    d.kindFlag = files::kind_flag::Normal;
    return d;
}

} // namespace vk::analysis::power
