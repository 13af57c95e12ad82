/*
 * Keeps the plots, axes, cursors and markers of a graph and tells a listener when the picture has
 * to change. A plot enters through addPlot, which gives it a handle and stores its bounds; an
 * autoscaled axis takes its range from those bounds, and viewport turns the ranges into the pixel
 * mapping that cursors snap by. Changes to the drawn content go through contentChanged, which may
 * hold them until refresh, while cursor and marker changes are reported at once through
 * overlayChanged.
 */
#include "platform/graph/graph_model.h"

#include "platform/graph/value_range.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vk::graph {

namespace {

// Running minimum and maximum of the finite values. lo and hi mean nothing until `any` is set, so
// test it first.
struct Bounds {
    bool any = false;
    double lo = 0, hi = 0;
    void add(double v) {
        if (!std::isfinite(v)) return;
        if (!any) {
            lo = hi = v;
            any = true;
        } else {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
};

// Stores the plot's extent so that dataRange need not go through the samples at each call. addPlot
// runs it before the plot is stored; code that changes the points of a stored plot has to run it
// again.
void computeBounds(Plot& p) {
    Bounds bx, by;
    switch (p.kind) {
    case PlotKind::Waveform:
        if (!p.y.values.empty()) {
            // X runs evenly with the index, so the first and last points give its whole extent.
            // Bounds orders them, which also covers a negative increment.
            bx.add(p.xAt(0));
            bx.add(p.xAt(p.y.size() - 1));
            // All values finite (as a trace's are): their range at once; otherwise value by
            // value, leaving out those that are not.
            double lo = 0, hi = 0;
            if (valueRange(p.y.values.data(), p.y.size(), lo, hi)) {
                by.add(lo);
                by.add(hi);
            } else {
                for (double v : p.y.values)
                    by.add(v);
            }
        }
        break;
    case PlotKind::XY:
    case PlotKind::Line:
    case PlotKind::Point:
    case PlotKind::Polygon:
        for (std::size_t i = 0; i < std::min(p.x.size(), p.y.size()); ++i) {
            // A point with one unusable coordinate is left out whole, so that its other coordinate
            // cannot widen the range.
            if (!std::isfinite(p.x.values[i]) || !std::isfinite(p.y.values[i])) continue;
            bx.add(p.x.values[i]);
            by.add(p.y.values[i]);
        }
        break;
    case PlotKind::Intensity: {
        const IntensityMap& m = p.intensity;
        if (m.columns > 0 && m.rows > 0) {
            // Offsets name the centre of the first cell, so the map reaches half a cell past the
            // outer centres: offset 0, gain 2 and 5 columns cover -1 to 9.
            bx.add(m.xOffset - 0.5 * m.xGain);
            bx.add(m.xOffset + (m.columns - 0.5) * m.xGain);
            by.add(m.yOffset - 0.5 * m.yGain);
            by.add(m.yOffset + (m.rows - 0.5) * m.yGain);
        }
        break;
    }
    // Text gets no bounds and so has no effect on autoscaling.
    case PlotKind::Text:
        break;
    }
    p.hasBounds = bx.any && by.any;
    p.xMin = bx.lo;
    p.xMax = bx.hi;
    p.yMin = by.lo;
    p.yMax = by.hi;
}

// Both arrays cut to the shorter one.
void setPoints(Plot& p, SampleArray x, SampleArray y) {
    const std::size_t n = std::min(x.size(), y.size());
    x.values.resize(n);
    y.values.resize(n);
    p.x = std::move(x);
    p.y = std::move(y);
}

SampleArray pair(double a, double b) {
    const double v[2] = {a, b};
    return SampleArray(std::span<const double>(v, 2));
}

// What cursor() returns for an unknown number, so that its reference always has an object behind
// it.
const Cursor kNoCursor{};

} // namespace

// One unit per division on both axes. dataRange also falls back to the stored limits while no plot
// has bounds.
GraphModel::GraphModel() {
    x_.divisions = 10;
    y_.divisions = 8;
    x_.min = 0;
    x_.max = 10;
    y_.min = 0;
    y_.max = 8;
}

// ---- plots

PlotHandle GraphModel::addPlot(Plot plot, Redraw redraw) {
    // The handle is set here whatever the caller's Plot held. When the redraw is immediate, the
    // listener runs before the caller has received this handle.
    plot.handle = nextHandle_++;
    computeBounds(plot);
    plots_.push_back(std::move(plot));
    contentChanged(redraw);
    return plots_.back().handle;
}

// X is the sample index: start 0, increment 1.
PlotHandle GraphModel::plotY(SampleArray y, const TraceStyle& style, Redraw redraw) {
    return plotWaveform(std::move(y), 0.0, 1.0, style, redraw);
}

PlotHandle GraphModel::plotWaveform(SampleArray y, double xStart, double xIncrement, const TraceStyle& style,
                                    Redraw redraw) {
    Plot p;
    p.kind = PlotKind::Waveform;
    p.style = style;
    p.snappable = true;
    p.y = std::move(y);
    p.xStart = xStart;
    p.xIncrement = xIncrement;
    return addPlot(std::move(p), redraw);
}

PlotHandle GraphModel::plotXY(SampleArray x, SampleArray y, const TraceStyle& style, Redraw redraw) {
    Plot p;
    p.kind = PlotKind::XY;
    p.style = style;
    p.snappable = true;
    setPoints(p, std::move(x), std::move(y));
    return addPlot(std::move(p), redraw);
}

PlotHandle GraphModel::plotLine(double x1, double y1, double x2, double y2, Colour colour, Redraw redraw) {
    Plot p;
    p.kind = PlotKind::Line;
    p.style.colour = colour;
    p.x = pair(x1, x2);
    p.y = pair(y1, y2);
    return addPlot(std::move(p), redraw);
}

PlotHandle GraphModel::plotPoint(double x, double y, PointStyle pointStyle, Colour colour, Redraw redraw) {
    Plot p;
    p.kind = PlotKind::Point;
    p.style.colour = colour;
    p.style.plotStyle = PlotStyle::Scatter;
    p.style.pointStyle = pointStyle;
    p.snappable = true;
    p.x = SampleArray(std::span<const double>(&x, 1));
    p.y = SampleArray(std::span<const double>(&y, 1));
    return addPlot(std::move(p), redraw);
}

PlotHandle GraphModel::plotPolygon(SampleArray x, SampleArray y, Colour lineColour, Colour fillColour,
                                   Redraw redraw) {
    Plot p;
    p.kind = PlotKind::Polygon;
    p.style.colour = lineColour;
    p.fillColour = fillColour;
    setPoints(p, std::move(x), std::move(y));
    return addPlot(std::move(p), redraw);
}

PlotHandle GraphModel::plotText(double x, double y, std::string text, const TextStyle& style, Redraw redraw) {
    Plot p;
    p.kind = PlotKind::Text;
    // The text colour is kept in both style and textStyle; setPlotColour updates the two together.
    p.style.colour = style.colour;
    p.x = SampleArray(std::span<const double>(&x, 1));
    p.y = SampleArray(std::span<const double>(&y, 1));
    p.text = std::move(text);
    p.textStyle = style;
    return addPlot(std::move(p), redraw);
}

PlotHandle GraphModel::plotIntensity(IntensityMap map, Redraw redraw) {
    Plot p;
    p.kind = PlotKind::Intensity;
    // Negative sizes become 0 before the casts below, which would turn them into huge counts.
    // After the resize there are exactly columns * rows cells, and intensityColour relies on that
    // for its index.
    map.columns = std::max(map.columns, 0);
    map.rows = std::max(map.rows, 0);
    // A short map is padded with code 0 rather than read past its end.
    map.cells.resize(std::size_t(map.columns) * std::size_t(map.rows), 0);
    p.intensity = std::move(map);
    return addPlot(std::move(p), redraw);
}

bool GraphModel::deletePlot(PlotHandle handle, Redraw redraw) {
    auto it = std::find_if(plots_.begin(), plots_.end(), [&](const Plot& p) { return p.handle == handle; });
    if (it == plots_.end()) return false;
    plots_.erase(it);
    bool cursorsMoved = false;
    // The plot is already out of plots_ here, so snapping cannot pick it again. A cursor that sat
    // on it looks for the nearest remaining point from where it stands; one that does not snap, or
    // finds no point, stays in place without a plot.
    for (Cursor& c : cursors_) {
        if (c.plot != handle) continue;
        c.plot = kNoPlot;
        c.pointIndex = -1;
        snapCursor(c, c.x, c.y);
        cursorsMoved = true;
    }
    contentChanged(redraw);
    if (cursorsMoved) overlayChanged();
    return true;
}

void GraphModel::deleteAllPlots(Redraw redraw) {
    plots_.clear();
    // Cursors keep their positions and only lose their plot, as there is no point left to snap to.
    for (Cursor& c : cursors_) {
        c.plot = kNoPlot;
        c.pointIndex = -1;
    }
    contentChanged(redraw);
    overlayChanged();
}

// The pointer leads into plots_, so do not keep it across adding or deleting a plot.
Plot* GraphModel::findPlot(PlotHandle handle) {
    for (Plot& p : plots_)
        if (p.handle == handle) return &p;
    return nullptr;
}

// The cast only shares the search: findPlot itself changes nothing, and the result is const again.
const Plot* GraphModel::plot(PlotHandle handle) const {
    return const_cast<GraphModel*>(this)->findPlot(handle);
}

std::vector<PlotHandle> GraphModel::plotHandles() const {
    std::vector<PlotHandle> out;
    out.reserve(plots_.size());
    for (const Plot& p : plots_)
        out.push_back(p.handle);
    return out;
}

bool GraphModel::setPlotStyle(PlotHandle handle, const TraceStyle& style, Redraw redraw) {
    Plot* p = findPlot(handle);
    if (!p) return false;
    p->style = style;
    p->style.thickness = std::max(1, style.thickness);
    contentChanged(redraw);
    return true;
}

bool GraphModel::setPlotColour(PlotHandle handle, Colour colour, Redraw redraw) {
    Plot* p = findPlot(handle);
    if (!p) return false;
    p->style.colour = colour;
    if (p->kind == PlotKind::Text) p->textStyle.colour = colour;
    contentChanged(redraw);
    return true;
}

bool GraphModel::setPlotFillColour(PlotHandle handle, Colour colour, Redraw redraw) {
    Plot* p = findPlot(handle);
    if (!p) return false;
    p->fillColour = colour;
    contentChanged(redraw);
    return true;
}

// Asks for no redraw, since the flag only matters to later searches in nearestPoint. A cursor
// already on the plot stays there.
bool GraphModel::setPlotSnappable(PlotHandle handle, bool snappable) {
    Plot* p = findPlot(handle);
    if (!p) return false;
    p->snappable = snappable;
    return true;
}

std::optional<Colour> GraphModel::intensityColour(PlotHandle handle, int column, int row) const {
    const Plot* p = plot(handle);
    if (!p || p->kind != PlotKind::Intensity) return std::nullopt;
    const IntensityMap& m = p->intensity;
    if (column < 0 || row < 0 || column >= m.columns || row >= m.rows) return std::nullopt;
    // Cells are stored row by row: with 4 columns, column 1 of row 2 is cell 2 * 4 + 1 = 9.
    return paletteColour(m.palette, m.aboveColour,
                         m.cells[std::size_t(row) * std::size_t(m.columns) + column]);
}

// ---- axes

void GraphModel::setAxisRange(AxisId id, double min, double max) {
    Axis& a = axisRef(id);
    a.min = min;
    a.max = max;
    // With autoscale left on, axisRange would ignore the limits just set.
    a.autoscale = false;
    contentChanged(Redraw::Now);
}

// Switching it off brings back the stored min and max, not the range that autoscaling last showed.
void GraphModel::setAutoscale(AxisId id, bool on) {
    setAndRedraw(axisRef(id).autoscale, on);
}

// Joins the stored bounds of the plots, then repairs the result so that it is never empty and, on
// a logarithmic axis, lies above 0.
AxisRange GraphModel::dataRange(AxisId id) const {
    Bounds b;
    const bool log = axis(id).logarithmic;
    for (const Plot& p : plots_) {
        if (!p.hasBounds) continue;
        const double lo = id == AxisId::X ? p.xMin : p.yMin;
        const double hi = id == AxisId::X ? p.xMax : p.yMax;
        if (log && lo <= 0 && p.kind == PlotKind::Waveform && id == AxisId::X) {
            // The first point at 0 cannot show on a logarithmic axis: start at the next one.
            const double next = std::min(p.xAt(0), p.xAt(p.y.size() - 1)) + std::abs(p.xIncrement);
            if (p.y.size() > 1 && next > 0) b.add(next);
        } else if (!log || lo > 0) {
            b.add(lo);
        }
        b.add(hi);
    }
    const Axis& a = axis(id);
    if (!b.any) return AxisRange{a.min, a.max};
    // Three decades below the maximum: -5 to 1000 becomes 1 to 1000. With nothing above 0, lo
    // becomes 1 and the next line, which needs lo already repaired, makes hi 10.
    if (log && b.lo <= 0) b.lo = b.hi > 0 ? b.hi * 1e-3 : 1;
    if (log && b.hi <= 0) b.hi = b.lo * 10;
    // A single value gets room on both sides: 5 becomes 4.5 to 5.5, or 2.5 to 10 on a logarithmic
    // axis, and 0 becomes -1 to 1.
    if (b.hi == b.lo) {
        const double pad = b.lo == 0 ? 1 : std::abs(b.lo) * 0.1;
        if (log) return AxisRange{b.lo / 2, b.hi * 2};
        return AxisRange{b.lo - pad, b.hi + pad};
    }
    return AxisRange{b.lo, b.hi};
}

// The range in force. An autoscaled one is worked out again at each call, so it follows the plots
// even while a redraw is held back.
AxisRange GraphModel::axisRange(AxisId id) const {
    const Axis& a = axis(id);
    if (a.autoscale) return dataRange(id);
    return AxisRange{a.min, a.max};
}

// Stores the value and asks for a redraw even when it equals the old one. Both arguments must have
// the same type T, as it is deduced from each.
template <class T> void GraphModel::setAndRedraw(T& field, T value) {
    field = std::move(value);
    contentChanged(Redraw::Now);
}

void GraphModel::setLogarithmic(AxisId id, bool on) {
    setAndRedraw(axisRef(id).logarithmic, on);
}
// 0 lets divisionValues choose a round step itself.
void GraphModel::setDivisions(AxisId id, int divisions) {
    setAndRedraw(axisRef(id).divisions, std::max(0, divisions));
}
void GraphModel::setLabelsVisible(AxisId id, bool visible) {
    setAndRedraw(axisRef(id).labelsVisible, visible);
}
void GraphModel::setAxisName(AxisId id, std::string name) {
    setAndRedraw(axisRef(id).name, std::move(name));
}
void GraphModel::setGridVisible(AxisId id, bool visible) {
    setAndRedraw(axisRef(id).gridVisible, visible);
}
void GraphModel::setGridColour(Colour c) {
    setAndRedraw(gridColour_, c);
}
void GraphModel::setBackgroundColour(Colour c) {
    setAndRedraw(background_, c);
}
void GraphModel::setFrameColour(Colour c) {
    setAndRedraw(frame_, c);
}
void GraphModel::setLabelColour(Colour c) {
    setAndRedraw(labelColour_, c);
}
// Two separate changes: with auto refresh on, the listener is called twice, the first time with
// only the top inset replaced.
void GraphModel::setPlotInsets(int top, int bottom) {
    setAndRedraw(insetTop_, std::max(0, top));
    setAndRedraw(insetBottom_, std::max(0, bottom));
}

// ---- cursors

Cursor* GraphModel::findCursor(int number) {
    if (number < 1 || number > int(cursors_.size())) return nullptr;
    return &cursors_[std::size_t(number - 1)];
}

const Cursor& GraphModel::cursor(int number) const {
    if (number < 1 || number > int(cursors_.size())) return kNoCursor;
    return cursors_[std::size_t(number - 1)];
}

// Cursors that remain keep their state, and new ones start in the middle of the current ranges
// without snapping. When the active cursor is dropped, number 1 becomes active.
void GraphModel::setCursorCount(int count) {
    count = std::clamp(count, 0, kMaxCursors);
    const AxisRange rx = axisRange(AxisId::X), ry = axisRange(AxisId::Y);
    while (int(cursors_.size()) < count) {
        Cursor c;
        c.x = (rx.min + rx.max) / 2;
        c.y = (ry.min + ry.max) / 2;
        cursors_.push_back(c);
    }
    cursors_.resize(std::size_t(count));
    if (active_ > count) active_ = 1;
    overlayChanged();
}

GraphPoint GraphModel::cursorPosition(int number) const {
    const Cursor& c = cursor(number);
    return GraphPoint{c.x, c.y};
}

// Places the cursor freely first and attaches it only if it snaps and a point is found. Any
// earlier link to a plot is therefore lost, even when the position does not change.
void GraphModel::snapCursor(Cursor& c, double x, double y) {
    c.x = x;
    c.y = y;
    c.plot = kNoPlot;
    c.pointIndex = -1;
    if (c.mode != CursorMode::SnapToPoint) return;
    if (auto target = nearestPoint(x, y)) {
        c.x = target->x;
        c.y = target->y;
        c.plot = target->plot;
        c.pointIndex = target->index;
    }
}

void GraphModel::setCursorPosition(int number, double x, double y) {
    Cursor* c = findCursor(number);
    if (!c) return;
    snapCursor(*c, x, y);
    overlayChanged();
}

CursorIndex GraphModel::cursorIndex(int number) const {
    const Cursor& c = cursor(number);
    if (c.plot == kNoPlot || c.pointIndex < 0) return CursorIndex{};
    return CursorIndex{c.plot, c.pointIndex};
}

// Puts the cursor on a given point whatever its mode, and even if the plot is not snappable. On
// failure nothing changes.
bool GraphModel::setCursorIndex(int number, PlotHandle handle, long index) {
    Cursor* c = findCursor(number);
    const Plot* p = plot(handle);
    // The index is tested for below 0 before the cast, which would turn -1 into a huge number.
    if (!c || !p || index < 0 || std::size_t(index) >= p->pointCount() || p->kind == PlotKind::Text ||
        p->kind == PlotKind::Intensity)
        return false;
    c->x = p->xAt(std::size_t(index));
    c->y = p->yAt(std::size_t(index));
    c->plot = handle;
    c->pointIndex = index;
    overlayChanged();
    return true;
}

// Shared path of the cursor setters: an unknown number is ignored without a notice to the
// listener.
template <class Edit> void GraphModel::editCursor(int number, Edit edit) {
    if (Cursor* c = findCursor(number)) {
        edit(*c);
        overlayChanged();
    }
}

void GraphModel::setCursorColour(int number, Colour colour) {
    editCursor(number, [&](Cursor& c) { c.colour = colour; });
}

void GraphModel::setCursorCrossHair(int number, CrossHair crossHair) {
    editCursor(number, [&](Cursor& c) { c.crossHair = crossHair; });
}

void GraphModel::setCursorLineStyle(int number, LineStyle style) {
    editCursor(number, [&](Cursor& c) { c.lineStyle = style; });
}

void GraphModel::setCursorPointStyle(int number, PointStyle style) {
    editCursor(number, [&](Cursor& c) { c.pointStyle = style; });
}

void GraphModel::setCursorEnabled(int number, bool enabled) {
    editCursor(number, [&](Cursor& c) { c.enabled = enabled; });
}

void GraphModel::setCursorMode(int number, CursorMode mode) {
    editCursor(number, [&](Cursor& c) {
        // The mode has to be set before snapCursor, which reads it. Changing to SnapToPoint thus
        // moves the cursor at once, and changing to another mode detaches it from its plot.
        c.mode = mode;
        snapCursor(c, c.x, c.y);
    });
}

// Sends no notice to the listener; an unknown number leaves the active cursor as it was.
void GraphModel::setActiveCursor(int number) {
    if (findCursor(number)) active_ = number;
}

// Distances are measured in pixels, so both axes count as they look on screen whatever their
// units. Of points equally near, the first one examined wins, because only a smaller distance
// replaces the best.
std::optional<SnapTarget> GraphModel::nearestPoint(double x, double y) const {
    const Viewport vp = viewport(plotArea());
    const double px = vp.x.toPixel(x), py = vp.y.toPixel(y);
    // A position at or below 0 on a logarithmic axis has no pixel, so nothing can be nearest to
    // it.
    if (!std::isfinite(px) || !std::isfinite(py)) return std::nullopt;
    std::optional<SnapTarget> best;
    double bestD2 = std::numeric_limits<double>::infinity();
    auto consider = [&](const Plot& p, std::size_t i) {
        const double qx = vp.x.toPixel(p.xAt(i)), qy = vp.y.toPixel(p.yAt(i));
        if (!std::isfinite(qx) || !std::isfinite(qy)) return;
        const double d2 = (qx - px) * (qx - px) + (qy - py) * (qy - py);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = SnapTarget{p.handle, long(i), p.xAt(i), p.yAt(i)};
        }
    };
    for (const Plot& p : plots_) {
        if (!p.snappable || p.kind == PlotKind::Text || p.kind == PlotKind::Intensity) continue;
        const std::size_t n = p.kind == PlotKind::Waveform ? p.y.size() : std::min(p.x.size(), p.y.size());
        if (n == 0) continue;
        // Without a usable increment the start index cannot be worked out by division, so every
        // point is compared, as for plots whose X may come in any order.
        if (p.kind != PlotKind::Waveform || p.xIncrement == 0 || !std::isfinite(p.xIncrement)) {
            for (std::size_t i = 0; i < n; ++i)
                consider(p, i);
            continue;
        }
        // Waveform: X grows with the index, so search outwards from the index under x and stop
        // on each side once the X distance alone is no better than the best so far.
        const double at = std::clamp(std::round((x - p.xStart) / p.xIncrement), 0.0, double(n - 1));
        const std::size_t start = std::isfinite(at) ? std::size_t(at) : 0;
        // The test comes before the decrement, so i runs from start down to 0 and the unsigned
        // index never wraps inside the loop.
        for (std::size_t i = start + 1; i-- > 0;) {
            const double dx = vp.x.toPixel(p.xAt(i)) - px;
            // The full distance is at least the X distance, and points further out are only
            // further away in X. bestD2 carries over from earlier plots, so later ones may stop
            // sooner. A NaN dx fails the test and the search goes on past that point.
            if (dx * dx >= bestD2) break;
            consider(p, i);
        }
        for (std::size_t i = start + 1; i < n; ++i) {
            const double dx = vp.x.toPixel(p.xAt(i)) - px;
            if (dx * dx >= bestD2) break;
            consider(p, i);
        }
    }
    return best;
}

// ---- markers

void GraphModel::setMarker(int id, const Marker& marker) {
    // Adds the marker or replaces the one with this id.
    markers_[id] = marker;
    overlayChanged();
}

void GraphModel::moveMarker(int id, int left, int top) {
    auto it = markers_.find(id);
    if (it == markers_.end()) return;
    it->second.left = left;
    it->second.top = top;
    overlayChanged();
}

void GraphModel::removeMarker(int id) {
    if (markers_.erase(id)) overlayChanged();
}

const Marker* GraphModel::marker(int id) const {
    auto it = markers_.find(id);
    return it == markers_.end() ? nullptr : &it->second;
}

// ---- redrawing

void GraphModel::contentChanged(Redraw redraw) {
    // Stays set until refresh runs, so a change made with auto refresh off, or without
    // Redraw::Now, is not forgotten.
    pending_ = true;
    if (autoRefresh_ && redraw == Redraw::Now) refresh();
}

// Leaves pending_ and revision_ alone and is not held back by auto refresh.
void GraphModel::overlayChanged() {
    if (listener_.call) listener_.call(Change::Overlay);
}

void GraphModel::setAutoRefresh(bool on) {
    autoRefresh_ = on;
    // Changes held back until now are shown by one single refresh.
    if (on && pending_) refresh();
}

void GraphModel::refresh() {
    // State is updated before the call: the listener already sees the new revision, and a change
    // it makes itself can set pending_ again without being wiped afterwards.
    pending_ = false;
    ++revision_;
    if (listener_.call) listener_.call(Change::Content);
}

// Sizes below 1 are raised to 1. The listener is not told.
void GraphModel::setPlotAreaSize(int width, int height) {
    areaWidth_ = std::max(1, width);
    areaHeight_ = std::max(1, height);
}

Viewport GraphModel::viewport(const PlotArea& area) const {
    return makeViewport(area, axisRange(AxisId::X), x_.logarithmic, axisRange(AxisId::Y), y_.logarithmic);
}

} // namespace vk::graph
