#pragma once
// Mapping between graph coordinates and pixels, and the division lines and labels of an axis.
// Pixel convention: an integer pixel coordinate is the centre of that pixel; the axis minimum maps
// to the first pixel of the plot area and the maximum to its last pixel.
#include "platform/graph/graph_types.h"

#include <string>
#include <vector>

namespace vk::graph {

struct PlotArea {
    int left = 0, top = 0, width = 1, height = 1;
    friend bool operator==(const PlotArea&, const PlotArea&) = default;
};

class AxisMapping {
public:
    AxisMapping() = default;
    // inverted: the maximum is at pixelStart (the Y axis, which grows upwards).
    AxisMapping(AxisRange range, bool logarithmic, int pixelStart, int pixelCount, bool inverted);

    // Pixel position (not rounded); NaN for a value a logarithmic axis cannot show.
    double toPixel(double value) const { return start_ + ((log_ ? logOf(value) : value) - lo_) * scale_; }
    double fromPixel(double pixel) const;
    bool logarithmic() const { return log_; }
    friend bool operator==(const AxisMapping&, const AxisMapping&) = default;

private:
    static double logOf(double v);
    double transform(double v) const { return log_ ? logOf(v) : v; }
    double lo_ = 0, hi_ = 1; // transformed range
    bool log_ = false;
    double start_ = 0, scale_ = 1; // pixel = start_ + (t - lo_) * scale_
};

struct Viewport {
    AxisMapping x, y;
    PlotArea area;
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

Viewport makeViewport(const PlotArea& area, AxisRange xRange, bool xLog, AxisRange yRange, bool yLog);

// Pixels further out than this are pulled in, far outside any image, so that integer coordinates
// never overflow in the painter.
inline constexpr double kPixelLimit = 1 << 20;

// Rounds a finite pixel position to the pixel that holds it (halves go up), pulled in to
// kPixelLimit.
inline int roundPixel(double p) {
    const double v = (p < -kPixelLimit ? -kPixelLimit : p > kPixelLimit ? kPixelLimit : p) + 0.5;
    const int i = int(v);
    return v < double(i) ? i - 1 : i;
}

// The interior division values of an axis (the grid lines), without the two ends.
// defaultTarget is the number of divisions aimed at when the axis chooses them itself.
std::vector<double> divisionValues(const Axis& axis, AxisRange range, int defaultTarget);

// The values that carry a label: both ends and every division.
std::vector<double> labelValues(const Axis& axis, AxisRange range, int defaultTarget);

// A short label for an axis value ("0.25", "1e+06"), C locale. The span of the range sets the
// precision; on a logarithmic axis, where each decade takes the same room, a value keeps three
// significant digits at least.
std::string axisLabel(double value, AxisRange range, bool logarithmic = false);

} // namespace vk::graph
