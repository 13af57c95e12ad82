#pragma once
// Plain value types of the graph control: colours, styles, sample arrays, plots, axes and cursors.
// No Qt here: the model and its numeric helpers are testable on their own.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vk::graph {

// Colours are 0xRRGGBB, as everywhere in the program; kTransparent stands for "no colour".
using Colour = std::uint32_t;
inline constexpr Colour kTransparent = 0x1000000;

// Plot handles: positive ints, never reused within one model; 0 means "no plot".
using PlotHandle = int;
inline constexpr PlotHandle kNoPlot = 0;

// The persistence palette has this many entries; codes at or above a palette's size take its
// fallback colour.
inline constexpr int kPersistencePaletteSize = 252;

enum class DataType { Double, Float, Int32, Int16, UInt8 };

// Sample values kept as doubles (exact for every source type) with the type they were plotted in,
// so that callers can read them back as they handed them over.
struct SampleArray {
    std::vector<double> values;
    DataType type = DataType::Double;

    SampleArray() = default;
    SampleArray(std::span<const double> v) : values(v.begin(), v.end()), type(DataType::Double) {}
    SampleArray(std::span<const float> v) : values(v.begin(), v.end()), type(DataType::Float) {}
    SampleArray(std::span<const std::int32_t> v) : values(v.begin(), v.end()), type(DataType::Int32) {}
    SampleArray(std::span<const std::int16_t> v) : values(v.begin(), v.end()), type(DataType::Int16) {}
    SampleArray(std::span<const std::uint8_t> v) : values(v.begin(), v.end()), type(DataType::UInt8) {}
    SampleArray(const std::vector<double>& v) : SampleArray(std::span<const double>(v)) {}
    SampleArray(const std::vector<float>& v) : SampleArray(std::span<const float>(v)) {}
    SampleArray(const std::vector<std::int32_t>& v) : SampleArray(std::span<const std::int32_t>(v)) {}
    SampleArray(const std::vector<std::int16_t>& v) : SampleArray(std::span<const std::int16_t>(v)) {}
    SampleArray(const std::vector<std::uint8_t>& v) : SampleArray(std::span<const std::uint8_t>(v)) {}
    std::size_t size() const { return values.size(); }
};

enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot };

enum class PointStyle {
    None,
    Dot,
    EmptySquare,
    SolidSquare,
    EmptyCircle,
    SolidCircle,
    EmptyDiamond,
    SolidDiamond,
    Cross,
    X,
    Asterisk,
};

// Line: points joined by lines; ConnectedPoints: lines and a point marker at every point;
// Scatter: point markers only.
enum class PlotStyle { Line, ConnectedPoints, Scatter };

struct TraceStyle {
    Colour colour = 0xFFFF00;
    PlotStyle plotStyle = PlotStyle::Line;
    LineStyle lineStyle = LineStyle::Solid;
    int thickness = 1; // pixels
    PointStyle pointStyle = PointStyle::None;
};

struct TextStyle {
    Colour colour = 0x000000;
    Colour background = kTransparent;
    std::string fontFamily; // empty or an unknown name: the application's default font
    int pointSize = 0;      // 0: the default size
};

// A byte map drawn through a palette: cell (column, row) is centred on
// (xOffset + xGain * column, yOffset + yGain * row) and spans one gain step in each direction.
struct IntensityMap {
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> cells; // row after row, columns * rows bytes
    double xOffset = 0, xGain = 1;
    double yOffset = 0, yGain = 1;
    std::vector<Colour> palette;   // entry i is the colour of code i
    Colour aboveColour = 0x000000; // codes at or above palette.size()
};

// The colour of one code of a palette: out-of-range codes take the fallback colour.
inline Colour paletteColour(const std::vector<Colour>& palette, Colour aboveColour, unsigned code) {
    return code < palette.size() ? palette[code] : aboveColour;
}

enum class PlotKind {
    Waveform, // Y against the sample index: x = xStart + i * xIncrement
    XY,       // Y against X values
    Line,     // one segment (two points)
    Point,    // one point
    Polygon,  // closed outline, filled unless the fill colour is transparent
    Text,     // a text anchored by its lower-left corner
    Intensity,
};

struct PolygonPixels; // what a polygon last lit, kept by the renderer

struct Plot {
    PlotHandle handle = kNoPlot;
    PlotKind kind = PlotKind::Waveform;
    TraceStyle style;
    Colour fillColour = kTransparent; // polygons
    bool snappable = false;           // cursors in snap mode may attach to its points
    SampleArray x;                    // empty for waveforms
    SampleArray y;
    double xStart = 0, xIncrement = 1; // waveforms
    std::string text;                  // text plots, UTF-8
    TextStyle textStyle;
    IntensityMap intensity;
    // Bounds of the finite data, for autoscaling; valid when hasBounds.
    bool hasBounds = false;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    mutable std::shared_ptr<PolygonPixels> pixels; // polygons; checked against the points on each use

    std::size_t pointCount() const { return y.size(); }
    double xAt(std::size_t i) const {
        return kind == PlotKind::Waveform ? xStart + xIncrement * double(i) : x.values[i];
    }
    double yAt(std::size_t i) const { return y.values[i]; }
};

enum class AxisId { X, Y };

struct Axis {
    double min = 0, max = 10;
    bool autoscale = false;
    bool logarithmic = false;
    int divisions = 10; // 0: chosen automatically (1-2-5 steps)
    bool labelsVisible = false;
    bool gridVisible = false;
    std::string name;
};

struct AxisRange {
    double min = 0, max = 1;
};

enum class CursorMode { Free, SnapToPoint };
enum class CrossHair { Full, Vertical, Horizontal, None };

struct Cursor {
    double x = 0, y = 0;
    CursorMode mode = CursorMode::Free;
    Colour colour = 0xFFFFFF;
    CrossHair crossHair = CrossHair::Full;
    LineStyle lineStyle = LineStyle::Solid;
    PointStyle pointStyle = PointStyle::None;
    bool enabled = true;       // the user may drag it
    PlotHandle plot = kNoPlot; // the point it is attached to (snap mode)
    long pointIndex = -1;
};

// The plot handle and point index a cursor is attached to; -1, -1 when it is on no point.
struct CursorIndex {
    int plot = -1;
    long point = -1;
};

// A small labelled tag laid over the graph at a pixel position (top-left corner, relative to the
// graph control), which the user may drag along one direction.
enum class MarkerDrag { None, Vertical, Horizontal };

struct Marker {
    int left = 0, top = 0;
    std::string text;
    Colour colour = 0x000000;
    bool visible = true;
    MarkerDrag drag = MarkerDrag::None;
};

} // namespace vk::graph
