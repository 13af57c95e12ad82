#pragma once
// Turns a trace (waveform or XY plot) into pixel polylines, either point by point or decimated.
//
// Decimation: consecutive points that fall into the same pixel column are replaced by at most four
// points of that column: the first, the minimum and the maximum (in the order they came) and the
// last. The segments inside one column are vertical, so together they cover exactly the pixels
// from the minimum to the maximum, as the point-by-point segments of that column do; the segment
// from one column to the next joins the same two points in both drawings. The decimated polyline
// therefore lights exactly the pixels of the full one, with at most four points per column.
//
// Points are rounded to whole pixels first (both ways), consecutive equal pixels are merged, and a
// point that cannot be shown (NaN, infinite, not positive on a logarithmic axis) breaks the line.
//
// That argument needs every segment to light the same pixels wherever it stands in a polyline.
// A painter's own line drawing does not promise that (it adds or drops a pixel at joins depending
// on the neighbouring segments), so thin traces are rasterised here, segment by segment, into
// vertical pixel spans (rasteriseSegment), which the renderer then fills.
// Header-only templates so that the renderer fills its own point and line types; no Qt here.
#include "platform/graph/axis_scale.h"
#include "platform/graph/graph_types.h"
#include "platform/graph/value_range.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vk::graph {

template <class Point> struct PixelPolylines {
    std::vector<Point> points;
    std::vector<std::size_t> starts; // first point of each polyline; polyline k ends at starts[k + 1]

    void clear() {
        points.clear();
        starts.clear();
    }
    std::size_t polylineCount() const { return starts.size(); }
    std::size_t begin(std::size_t k) const { return starts[k]; }
    std::size_t end(std::size_t k) const { return k + 1 < starts.size() ? starts[k + 1] : points.size(); }
};

// The index range of a waveform's points that can reach the visible X range, with one point of
// margin on each side so that lines entering the plot area are kept.
struct IndexRange {
    std::size_t first = 0, last = 0; // last is one past the end
};

inline IndexRange visibleIndexRange(const Plot& plot, const Viewport& vp) {
    const std::size_t n = plot.pointCount();
    if (plot.kind != PlotKind::Waveform || n == 0 || plot.xIncrement == 0 || !std::isfinite(plot.xIncrement))
        return {0, n};
    const double a = vp.x.fromPixel(vp.area.left - 1.0);
    const double b = vp.x.fromPixel(vp.area.left + vp.area.width + 0.0);
    double ia = (a - plot.xStart) / plot.xIncrement;
    double ib = (b - plot.xStart) / plot.xIncrement;
    if (ia > ib) std::swap(ia, ib);
    if (!std::isfinite(ia) || !std::isfinite(ib)) return {0, n};
    const double lo = std::floor(ia) - 1;
    const double hi = std::ceil(ib) + 2;
    if (hi <= 0 || lo >= double(n)) return {0, 0};
    return {lo <= 0 ? 0 : std::size_t(lo), hi >= double(n) ? n : std::size_t(hi)};
}

template <class Point> class PolylineBuilder {
public:
    PolylineBuilder(PixelPolylines<Point>& out, bool decimate) : out_(out), decimate_(decimate) {}
    ~PolylineBuilder() { breakLine(); }
    PolylineBuilder(const PolylineBuilder&) = delete;
    PolylineBuilder& operator=(const PolylineBuilder&) = delete;

    void add(int px, int py) {
        if (!decimate_) {
            push(px, py);
            return;
        }
        if (columnOpen_ && px == column_) {
            ++order_;
            if (py < min_) {
                min_ = py;
                minOrder_ = order_;
            }
            if (py > max_) {
                max_ = py;
                maxOrder_ = order_;
            }
            last_ = py;
            return;
        }
        flushColumn();
        columnOpen_ = true;
        column_ = px;
        first_ = last_ = min_ = max_ = py;
        order_ = minOrder_ = maxOrder_ = 0;
    }

    // Ends the current polyline (a gap in the data).
    void breakLine() {
        flushColumn();
        lineOpen_ = false;
    }

private:
    void flushColumn() {
        if (!columnOpen_) return;
        columnOpen_ = false;
        push(column_, first_);
        if (minOrder_ <= maxOrder_) {
            push(column_, min_);
            push(column_, max_);
        } else {
            push(column_, max_);
            push(column_, min_);
        }
        push(column_, last_);
    }

    void push(int px, int py) {
        if (lineOpen_ && px == lastX_ && py == lastY_) return;
        if (!lineOpen_) {
            out_.starts.push_back(out_.points.size());
            lineOpen_ = true;
        }
        out_.points.emplace_back(px, py);
        lastX_ = px;
        lastY_ = py;
    }

    PixelPolylines<Point>& out_;
    bool decimate_;
    bool lineOpen_ = false;
    int lastX_ = 0, lastY_ = 0;
    bool columnOpen_ = false;
    int column_ = 0, first_ = 0, last_ = 0, min_ = 0, max_ = 0;
    long order_ = 0, minOrder_ = 0, maxOrder_ = 0;
};

namespace detail {

template <class Point>
void addPoint(PolylineBuilder<Point>& builder, const Viewport& vp, double x, double y) {
    const double fx = vp.x.toPixel(x);
    const double fy = vp.y.toPixel(y);
    if (!std::isfinite(fx) || !std::isfinite(fy)) {
        builder.breakLine();
        return;
    }
    builder.add(roundPixel(fx), roundPixel(fy));
}

// Decimation of a waveform on linear axes, column by column: the points of one pixel column are
// found from the X mapping, and only the column's first, lowest, highest and last values are
// mapped (the mapping is monotonic, so they give the same pixels as mapping every point). A
// column holding a value that cannot be shown goes point by point.
template <class Point>
void waveformColumns(const Plot& plot, const Viewport& vp, IndexRange range,
                     PolylineBuilder<Point>& builder) {
    const double* ys = plot.y.values.data();
    auto xAt = [&](std::size_t i) { return plot.xStart + plot.xIncrement * double(i); };
    auto columnOf = [&](std::size_t i) { return roundPixel(vp.x.toPixel(xAt(i))); };
    const double pixelsPerPoint = range.last - range.first > 1
                                      ? (vp.x.toPixel(xAt(range.last - 1)) - vp.x.toPixel(xAt(range.first))) /
                                            double(range.last - 1 - range.first)
                                      : 1.0;
    for (std::size_t i = range.first; i < range.last;) {
        const int column = columnOf(i);
        std::size_t j = i + 1;
        if (pixelsPerPoint < 1) {
            const double ahead = std::floor((column + 0.5 - vp.x.toPixel(xAt(i))) / pixelsPerPoint);
            j = std::min(range.last, i + 1 + std::size_t(std::max(0.0, ahead)));
            while (j < range.last && columnOf(j) == column)
                ++j;
            while (j > i + 1 && columnOf(j - 1) != column)
                --j;
        }
        double lo = ys[i], hi = ys[i];
        const bool finite = valueRange(ys + i, j - i, lo, hi);
        const double fFirst = vp.y.toPixel(ys[i]), fLast = vp.y.toPixel(ys[j - 1]);
        const double fLo = vp.y.toPixel(lo), fHi = vp.y.toPixel(hi);
        if (finite && std::isfinite(fFirst) && std::isfinite(fLast) && std::isfinite(fLo) &&
            std::isfinite(fHi)) {
            builder.add(column, roundPixel(fFirst));
            builder.add(column, roundPixel(fLo));
            builder.add(column, roundPixel(fHi));
            builder.add(column, roundPixel(fLast));
        } else {
            for (std::size_t k = i; k < j; ++k)
                addPoint(builder, vp, xAt(k), ys[k]);
        }
        i = j;
    }
}

} // namespace detail

// Appends the polylines of a waveform or XY plot to out.
template <class Point>
void traceToPixels(const Plot& plot, const Viewport& vp, bool decimate, PixelPolylines<Point>& out) {
    const IndexRange range = visibleIndexRange(plot, vp);
    PolylineBuilder<Point> builder(out, decimate);
    const bool waveform = plot.kind == PlotKind::Waveform;
    if (decimate && waveform && !vp.x.logarithmic() && !vp.y.logarithmic() && plot.xIncrement > 0 &&
        std::isfinite(plot.xIncrement) && std::isfinite(plot.xStart)) {
        detail::waveformColumns(plot, vp, range, builder);
        return;
    }
    const double* ys = plot.y.values.data();
    const double* xs = waveform ? nullptr : plot.x.values.data();
    const std::size_t count = waveform ? range.last : std::min(plot.x.size(), range.last);
    for (std::size_t i = range.first; i < count; ++i)
        detail::addPoint(builder, vp, waveform ? plot.xStart + plot.xIncrement * double(i) : xs[i], ys[i]);
}

// ---- segment rasterisation

// The pixel window spans are cut to, bounds included.
struct SpanClip {
    int left = 0, top = 0, right = 0, bottom = 0;
};

namespace detail {
inline long long floorDiv(long long a, long long b) { // b > 0
    const long long q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
// floor(n / d) for n = n0, n0 + step, n0 + 2 step, ... (d > 0, |step| <= d), one addition per step.
class FloorStep {
public:
    FloorStep(long long n0, long long d, long long step) : d_(d), step_(step) {
        q_ = floorDiv(n0, d);
        r_ = n0 - q_ * d; // 0 <= r_ < d
    }
    long long quotient() const { return q_; }
    void next() {
        r_ += step_;
        if (r_ >= d_) {
            r_ -= d_;
            ++q_;
        } else if (r_ < 0) {
            r_ += d_;
            --q_;
        }
    }

private:
    long long d_, step_, q_ = 0, r_ = 0;
};
} // namespace detail

// Calls span(column, top, bottom) (bounds included, top <= bottom) for the pixels of the closed
// segment between two pixel centres: one pixel per column for a shallow segment, one per row for
// a steep one, each rounded to the nearest pixel (halves upwards). The result does not depend on
// the direction of the segment or on any other segment.
template <class Span>
void rasteriseSegment(int xa, int ya, int xb, int yb, const SpanClip& clip, Span&& span) {
    long long dx = (long long)xb - xa, dy = (long long)yb - ya;
    if (dx == 0) {
        if (xa < clip.left || xa > clip.right) return;
        const int top = std::max(std::min(ya, yb), clip.top),
                  bottom = std::min(std::max(ya, yb), clip.bottom);
        if (top <= bottom) span(xa, top, bottom);
        return;
    }
    if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
        if (dx < 0) {
            std::swap(xa, xb);
            std::swap(ya, yb);
            dx = -dx;
            dy = -dy;
        }
        const int from = std::max(xa, clip.left), to = std::min(xb, clip.right);
        if (from > to) return;
        // row(c) = ya + floor((2 (c - xa) dy + dx) / (2 dx)), stepped without dividing: |2 dy| <= 2 dx.
        detail::FloorStep row(2 * ((long long)from - xa) * dy + dx, 2 * dx, 2 * dy);
        for (int c = from; c <= to; ++c, row.next()) {
            const long long r = ya + row.quotient();
            if (r >= clip.top && r <= clip.bottom) span(c, int(r), int(r));
        }
        return;
    }
    if (dy < 0) {
        std::swap(xa, xb);
        std::swap(ya, yb);
        dx = -dx;
        dy = -dy;
    }
    const int from = std::max(ya, clip.top), to = std::min(yb, clip.bottom);
    if (from > to) return;
    // column(r) = xa + floor((2 (r - ya) dx + dy) / (2 dy)), stepped: |2 dx| < 2 dy.
    detail::FloorStep col(2 * ((long long)from - ya) * dx + dy, 2 * dy, 2 * dx);
    bool open = false;
    int column = 0, top = 0;
    for (int r = from; r <= to; ++r, col.next()) {
        const long long c = xa + col.quotient();
        if (open && c == column) continue;
        if (open) span(column, top, r - 1);
        open = c >= clip.left && c <= clip.right;
        column = int(c);
        top = r;
    }
    if (open) span(column, top, to);
}

// Passes spans on to another span sink, joining each one to the previous when they touch in the
// same column (the pixels stay the same; there are far fewer spans).
template <class Span> class SpanMerger {
public:
    explicit SpanMerger(Span& out) : out_(out) {}
    ~SpanMerger() { flush(); }
    SpanMerger(const SpanMerger&) = delete;
    SpanMerger& operator=(const SpanMerger&) = delete;

    void operator()(int column, int top, int bottom) {
        if (open_ && column == column_ && top <= bottom_ + 1 && bottom >= top_ - 1) {
            top_ = std::min(top_, top);
            bottom_ = std::max(bottom_, bottom);
            return;
        }
        flush();
        open_ = true;
        column_ = column;
        top_ = top;
        bottom_ = bottom;
    }
    void flush() {
        if (open_) out_(column_, top_, bottom_);
        open_ = false;
    }

private:
    Span& out_;
    bool open_ = false;
    int column_ = 0, top_ = 0, bottom_ = 0;
};

// Rasterises every segment of the polylines (a lone point lights its pixel).
template <class Point, class Span>
void rasterisePolylines(const PixelPolylines<Point>& lines, const SpanClip& clip, Span&& span) {
    for (std::size_t k = 0; k < lines.polylineCount(); ++k) {
        const std::size_t b = lines.begin(k), e = lines.end(k);
        if (e - b == 1) {
            const Point& p = lines.points[b];
            rasteriseSegment(p.x(), p.y(), p.x(), p.y(), clip, span);
            continue;
        }
        for (std::size_t i = b + 1; i < e; ++i) {
            const Point& p = lines.points[i - 1];
            const Point& q = lines.points[i];
            rasteriseSegment(p.x(), p.y(), q.x(), q.y(), clip, span);
        }
    }
}

} // namespace vk::graph
