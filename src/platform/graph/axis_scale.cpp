/*
 * Maps axis values to pixels and back, and chooses the division values and label texts of an axis.
 * makeViewport builds one AxisMapping per axis; each keeps its range already transformed (log10 on
 * a logarithmic axis), so a conversion is a single linear step. labelValues adds the two ends to
 * what divisionValues returns, and axisLabel then words one value at a time to suit the span.
 */
#include "platform/graph/axis_scale.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace vk::graph {

AxisMapping::AxisMapping(AxisRange range, bool logarithmic, int pixelStart, int pixelCount, bool inverted)
    : log_(logarithmic) {
    // transform() reads log_, so log_ has to be set before this line.
    lo_ = transform(range.min);
    hi_ = transform(range.max);
    // An empty range, or an end that log10 cannot take, would make scale_ infinite or NaN. One
    // unit of the transformed scale is used instead: a logarithmic 0 to 100 becomes 0 to 1, that
    // is 1 to 10.
    if (!std::isfinite(lo_) || !std::isfinite(hi_) || hi_ == lo_) {
        lo_ = std::isfinite(lo_) ? lo_ : 0;
        hi_ = lo_ + 1;
    }
    // Pixels are counted centre to centre: 0 to 10 on 101 pixels gives 100 steps, 10 per unit.
    const double span = double(pixelCount > 1 ? pixelCount - 1 : 1);
    if (inverted) {
        start_ = pixelStart + span;
        scale_ = -span / (hi_ - lo_);
    } else {
        start_ = pixelStart;
        scale_ = span / (hi_ - lo_);
    }
}

double AxisMapping::logOf(double v) {
    return v > 0 ? std::log10(v) : std::nan("");
}

double AxisMapping::fromPixel(double pixel) const {
    const double t = lo_ + (pixel - start_) / scale_;
    return log_ ? std::pow(10.0, t) : t;
}

Viewport makeViewport(const PlotArea& area, AxisRange xRange, bool xLog, AxisRange yRange, bool yLog) {
    return Viewport{AxisMapping(xRange, xLog, area.left, area.width, false),
                    AxisMapping(yRange, yLog, area.top, area.height, true), area};
}

namespace {

// Axis labels show the span to this many significant digits, and never more than kLabelMaxDigits.
constexpr int kLabelSpanDigits = 3;
constexpr int kLabelMaxDigits = 6;

// Rounds the step up to 1, 2, 5 or 10 times a power of ten: a span of 10 with target 8 gives 1.25,
// so 2. span must be above 0.
double niceStep(double span, int target) {
    const double raw = span / (target > 0 ? target : 10);
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / mag;
    const double nice = norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10;
    return nice * mag;
}

} // namespace

std::vector<double> divisionValues(const Axis& axis, AxisRange range, int defaultTarget) {
    std::vector<double> out;
    const double lo = std::min(range.min, range.max);
    const double hi = std::max(range.min, range.max);
    if (!(hi > lo) || !std::isfinite(hi - lo)) return out;
    // Powers of ten only when the range covers a decade; a narrower one gets linear divisions. 1
    // to 1000 gives 10 and 100, as the ends are left out.
    if (axis.logarithmic && lo > 0 && std::log10(hi / lo) >= 1) {
        for (double e = std::ceil(std::log10(lo)); e <= std::floor(std::log10(hi)); e += 1) {
            const double v = std::pow(10.0, e);
            if (v > lo * (1 + 1e-12) && v < hi * (1 - 1e-12)) out.push_back(v);
        }
        return out;
    }
    const double span = hi - lo;
    if (axis.divisions > 0) {
        for (int k = 1; k < axis.divisions; ++k)
            out.push_back(range.min + (range.max - range.min) * k / axis.divisions);
        return out;
    }
    const double step = niceStep(span, defaultTarget);
    const double eps = span * 1e-9;
    // Each value is k * step, not a running sum, so rounding errors do not add up.
    for (double k = std::ceil((lo - eps) / step);; k += 1) {
        double v = k * step;
        if (std::abs(v) < eps) v = 0;
        if (v >= hi - eps) break;
        if (v > lo + eps) out.push_back(v);
    }
    return out;
}

std::vector<double> labelValues(const Axis& axis, AxisRange range, int defaultTarget) {
    std::vector<double> out{range.min};
    for (double v : divisionValues(axis, range, defaultTarget))
        out.push_back(v);
    out.push_back(range.max);
    return out;
}

std::string axisLabel(double value, AxisRange range, bool logarithmic) {
    const double span = std::abs(range.max - range.min);
    // A logarithmic axis shows values above 0 only, each with three significant digits at least:
    // the span alone would round the first decades of 1 to 1e6, or 0.122 on an axis ending at
    // 152, to 0.
    const bool ownDigits = logarithmic && value > 0;
    if (!ownDigits && (std::abs(value) < span * 1e-9 || value == 0)) return "0";
    if (!std::isfinite(value) || !(span > 0) || !std::isfinite(span))
        return fmt::format("{:.6g}", value + 0.0);
    // Three significant digits of the span: an axis of 0 to 500 reads 488, not 488.281; one of
    // 0 to 2 reads 0.2, not 0.195312.
    const int decimals = kLabelSpanDigits - 1 - static_cast<int>(std::floor(std::log10(span)));
    // Digits before the point plus decimals: 488.281 on a span of 500 has 3 + 0, so "488".
    int digits = static_cast<int>(std::floor(std::log10(std::abs(value)))) + 1 + decimals;
    if (ownDigits) digits = std::max(digits, kLabelSpanDigits);
    // The value is smaller than the last place shown, such as 0.3 on a span of 500.
    if (digits < 1) return "0";
    return fmt::format("{:.{}g}", value + 0.0, std::min(digits, kLabelMaxDigits));
}

} // namespace vk::graph
