#include "platform/graph/graph_renderer.h"

#include "platform/graph/direct_traces.h"

#include "platform/graph/image_target.h"
#include "platform/graph/polygon_canvas.h"
#include "platform/graph/trace_pixels.h"

#include <QFontMetrics>
#include <QImage>
#include <QPolygon>
#include <QString>
#include <algorithm>
#include <cmath>
#include <type_traits>

namespace vk::graph {

QColor toQColor(Colour c) {
    if (c >= kTransparent) return QColor(Qt::transparent);
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

namespace {

constexpr int kXTarget = 10, kYTarget = 8; // divisions aimed at by automatic axes

Qt::PenStyle penStyle(LineStyle s) {
    switch (s) {
    case LineStyle::Solid:
        return Qt::SolidLine;
    case LineStyle::Dash:
        return Qt::DashLine;
    case LineStyle::Dot:
        return Qt::DotLine;
    case LineStyle::DashDot:
        return Qt::DashDotLine;
    case LineStyle::DashDotDot:
        return Qt::DashDotDotLine;
    }
    return Qt::SolidLine;
}

// Thin lines are one-pixel cosmetic lines; thicker ones have round ends.
QPen tracePen(Colour colour, int thickness, LineStyle style) {
    QPen pen(toQColor(colour));
    pen.setStyle(penStyle(style));
    if (thickness <= 1) {
        pen.setWidth(0);
        pen.setCapStyle(Qt::FlatCap);
    } else {
        pen.setWidth(thickness);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

QFont fontFor(const TextStyle& style, const QFont& base) {
    QFont f = base;
    // Family names of the original platform's meta fonts are not installed here: keep the default.
    if (!style.fontFamily.empty() && style.fontFamily.rfind("NI", 0) != 0)
        f.setFamily(QString::fromStdString(style.fontFamily));
    if (style.pointSize > 0) f.setPointSize(style.pointSize);
    return f;
}

void drawPointMarker(QPainter& p, QPoint c, PointStyle style, const QColor& colour) {
    const int r = 3;
    p.setPen(QPen(colour, 0));
    p.setBrush(Qt::NoBrush);
    switch (style) {
    case PointStyle::None:
        return;
    case PointStyle::Dot:
        p.drawPoint(c);
        return;
    case PointStyle::SolidSquare:
        p.fillRect(QRect(c.x() - r, c.y() - r, 2 * r + 1, 2 * r + 1), colour);
        return;
    case PointStyle::EmptySquare:
        p.drawRect(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r));
        return;
    case PointStyle::SolidCircle:
        p.setBrush(colour);
        [[fallthrough]];
    case PointStyle::EmptyCircle:
        p.drawEllipse(c, r, r);
        return;
    case PointStyle::SolidDiamond:
        p.setBrush(colour);
        [[fallthrough]];
    case PointStyle::EmptyDiamond: {
        const QPoint pts[4] = {
            {c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}};
        p.drawPolygon(pts, 4);
        return;
    }
    case PointStyle::Asterisk:
        p.drawLine(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
        p.drawLine(c.x() - r, c.y() + r, c.x() + r, c.y() - r);
        [[fallthrough]];
    case PointStyle::Cross:
        p.drawLine(c.x() - r, c.y(), c.x() + r, c.y());
        p.drawLine(c.x(), c.y() - r, c.x(), c.y() + r);
        return;
    case PointStyle::X:
        p.drawLine(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
        p.drawLine(c.x() - r, c.y() + r, c.x() + r, c.y() - r);
        return;
    }
}

QPoint pixelOf(const Viewport& vp, double x, double y, bool& ok) {
    const double fx = vp.x.toPixel(x), fy = vp.y.toPixel(y);
    ok = std::isfinite(fx) && std::isfinite(fy);
    if (!ok) return {};
    return QPoint(roundPixel(fx), roundPixel(fy));
}

// Thin solid traces the painter draws: pixel spans from our own rasteriser, filled as one-pixel-wide
// vertical lines (a vertical line from row a to row b + 1 lights rows a to b). Decimated drawing
// merges the spans of each column; drawing every point fills every segment's spans. Where pixels
// can be set straight into the image, direct_traces.h draws these traces instead.
void drawThinTrace(QPainter& p, const Plot& plot, const Viewport& vp, TraceDrawing drawing,
                   PixelPolylines<QPoint>& lines) {
    const PlotArea& a = vp.area;
    const SpanClip clip{a.left, a.top, a.left + a.width - 1, a.top + a.height - 1};
    thread_local std::vector<QLine> spans;
    spans.clear();
    auto collect = [](int column, int top, int bottom) {
        spans.emplace_back(column, top, column, bottom + 1);
    };
    if (drawing == TraceDrawing::Decimated) {
        SpanMerger<decltype(collect)> merger(collect);
        rasterisePolylines(lines, clip, merger);
    } else {
        rasterisePolylines(lines, clip, collect);
    }
    QPen pen(toQColor(plot.style.colour), 0);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLines(spans.data(), int(spans.size()));
}

void drawTrace(QPainter& p, const Plot& plot, const Viewport& vp, TraceDrawing drawing) {
    // Reused from trace to trace (the renderer runs on the UI thread, or one thread per image).
    thread_local PixelPolylines<QPoint> lines;
    lines.clear();
    if (plot.style.plotStyle != PlotStyle::Scatter) {
        traceToPixels(plot, vp, drawing == TraceDrawing::Decimated, lines);
        if (plot.style.thickness <= 1 && plot.style.lineStyle == LineStyle::Solid) {
            drawThinTrace(p, plot, vp, drawing, lines);
        } else {
            p.setPen(tracePen(plot.style.colour, plot.style.thickness, plot.style.lineStyle));
            for (std::size_t k = 0; k < lines.polylineCount(); ++k) {
                const std::size_t b = lines.begin(k), e = lines.end(k);
                if (e - b == 1)
                    p.drawPoint(lines.points[b]);
                else
                    p.drawPolyline(lines.points.data() + b, int(e - b));
            }
        }
    }
    if (plot.style.plotStyle == PlotStyle::Line) return;
    lines.clear();
    traceToPixels(plot, vp, false, lines);
    const QColor colour = toQColor(plot.style.colour);
    const PointStyle style =
        plot.style.pointStyle == PointStyle::None ? PointStyle::Dot : plot.style.pointStyle;
    for (const QPoint& pt : lines.points)
        drawPointMarker(p, pt, style, colour);
}

void drawIntensity(QPainter& p, const IntensityMap& m, const Viewport& vp) {
    if (m.columns <= 0 || m.rows <= 0) return;
    QImage image(m.columns, m.rows, QImage::Format_RGB32);
    for (int r = 0; r < m.rows; ++r) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(r));
        const std::uint8_t* cells = m.cells.data() + std::size_t(r) * std::size_t(m.columns);
        for (int c = 0; c < m.columns; ++c)
            line[c] = 0xFF000000u | paletteColour(m.palette, m.aboveColour, cells[c]);
    }
    // Device coordinates of the outer edges of the first and last cells (pixel edges lie half a
    // pixel from the pixel centres that the mapping gives).
    const double x0 = vp.x.toPixel(m.xOffset - 0.5 * m.xGain) + 0.5;
    const double x1 = vp.x.toPixel(m.xOffset + (m.columns - 0.5) * m.xGain) + 0.5;
    const double y0 = vp.y.toPixel(m.yOffset - 0.5 * m.yGain) + 0.5;
    const double y1 = vp.y.toPixel(m.yOffset + (m.rows - 0.5) * m.yGain) + 0.5;
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return;
    image = image.mirrored(x1 < x0, y1 < y0);
    const QRectF target(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
    p.drawImage(target, image);
}

void drawText(QPainter& p, const Plot& plot, const Viewport& vp) {
    bool ok = false;
    const QPoint at = pixelOf(vp, plot.x.values[0], plot.y.values[0], ok);
    if (!ok) return;
    const QFont font = fontFor(plot.textStyle, p.font());
    const QFontMetrics fm(font);
    const QString text = QString::fromStdString(plot.text);
    // The lower-left corner of the text's box is the text's position.
    const QRect box(at.x(), at.y() - fm.height() + 1, fm.horizontalAdvance(text), fm.height());
    if (plot.textStyle.background < kTransparent) p.fillRect(box, toQColor(plot.textStyle.background));
    p.save();
    p.setFont(font);
    p.setPen(toQColor(plot.textStyle.colour));
    p.drawText(QPoint(at.x(), at.y() - fm.descent()), text);
    p.restore();
}

// The pixel points of a polygon (points that cannot be shown are left out), in a buffer reused
// from one polygon to the next.
const QPolygon& polygonPixels(const Plot& plot, const Viewport& vp) {
    thread_local QPolygon poly;
    poly.clear();
    poly.reserve(qsizetype(plot.x.size()));
    bool ok = false;
    for (std::size_t i = 0; i < plot.x.size(); ++i) {
        const QPoint a = pixelOf(vp, plot.x.values[i], plot.y.values[i], ok);
        if (ok) poly.append(a);
    }
    return poly;
}

void addPolygon(PolygonCanvas& canvas, const Plot& plot, const Viewport& vp) {
    const QPen pen = tracePen(plot.style.colour, plot.style.thickness, plot.style.lineStyle);
    // A polygon drawn before with the same mapping has the same points: its pixels are kept.
    if (plot.pixels && plot.pixels->mapped && plot.pixels->viewport == vp &&
        canvas.addKept(pen, plot.style.colour, plot.fillColour, plot.pixels))
        return;
    const QPolygon& poly = polygonPixels(plot, vp);
    if (poly.isEmpty()) return;
    canvas.add(poly, pen, plot.style.colour, plot.fillColour, plot.pixels);
    plot.pixels->mapped = true;
    plot.pixels->viewport = vp;
}

void drawPlot(QPainter& p, const Plot& plot, const Viewport& vp, TraceDrawing drawing) {
    bool ok = false;
    switch (plot.kind) {
    case PlotKind::Waveform:
    case PlotKind::XY:
        drawTrace(p, plot, vp, drawing);
        return;
    case PlotKind::Line: {
        const QPoint a = pixelOf(vp, plot.x.values[0], plot.y.values[0], ok);
        if (!ok) return;
        const QPoint b = pixelOf(vp, plot.x.values[1], plot.y.values[1], ok);
        if (!ok) return;
        p.setPen(tracePen(plot.style.colour, plot.style.thickness, plot.style.lineStyle));
        p.drawLine(a, b);
        return;
    }
    case PlotKind::Point: {
        const QPoint a = pixelOf(vp, plot.x.values[0], plot.y.values[0], ok);
        if (ok)
            drawPointMarker(
                p, a, plot.style.pointStyle == PointStyle::None ? PointStyle::Dot : plot.style.pointStyle,
                toQColor(plot.style.colour));
        return;
    }
    case PlotKind::Polygon: {
        const QPolygon& poly = polygonPixels(plot, vp);
        if (poly.isEmpty()) return;
        if (plot.style.colour < kTransparent)
            p.setPen(tracePen(plot.style.colour, plot.style.thickness, plot.style.lineStyle));
        else
            p.setPen(Qt::NoPen);
        p.setBrush(plot.fillColour < kTransparent ? QBrush(toQColor(plot.fillColour)) : QBrush(Qt::NoBrush));
        p.drawPolygon(poly);
        p.setBrush(Qt::NoBrush);
        return;
    }
    case PlotKind::Text:
        drawText(p, plot, vp);
        return;
    case PlotKind::Intensity:
        drawIntensity(p, plot.intensity, vp);
        return;
    }
}

// The least space between two X labels, in pixels: a division label of the X axis gives way to an
// end label closer than this, and the X label at the left stands this far clear of the lowest Y
// label.
constexpr double kLabelGap = 4;
// The least blank space between any two labels that are drawn, in pixels: closer, they read as
// one.
constexpr int kLabelClearance = 2;

struct Layout {
    PlotArea area;
    int xLabelTop = 0;   // baseline area of the X labels
    int yLabelRight = 0; // right edge of the Y labels
};

std::vector<QString> labelTexts(const GraphModel& model, AxisId id, int target, std::vector<double>* values) {
    const Axis& axis = model.axis(id);
    const AxisRange range = model.axisRange(id);
    std::vector<double> v = labelValues(axis, range, target);
    std::vector<QString> out;
    for (double d : v)
        out.push_back(QString::fromStdString(axisLabel(d, range, axis.logarithmic)));
    if (values) *values = std::move(v);
    return out;
}

Layout layoutFor(const GraphModel& model, const QRect& target, const QFont& font) {
    const Axis& ax = model.axis(AxisId::X);
    const Axis& ay = model.axis(AxisId::Y);
    int left = 0, right = 0, top = 0, bottom = 0;
    const QFontMetrics fm(font);
    if (ay.labelsVisible) {
        int widest = 0;
        for (const QString& s : labelTexts(model, AxisId::Y, kYTarget, nullptr))
            widest = std::max(widest, fm.horizontalAdvance(s));
        left = widest + 6 + (ay.name.empty() ? 0 : fm.height() + 2);
        top = fm.height() / 2 + 1;
    }
    if (ax.labelsVisible) {
        int widest = 0;
        for (const QString& s : labelTexts(model, AxisId::X, kXTarget, nullptr))
            widest = std::max(widest, fm.horizontalAdvance(s));
        bottom = fm.height() + 4 + (ax.name.empty() ? 0 : fm.height() + 2);
        right = widest / 2 + 2;
        left = std::max(left, widest / 2 + 2);
    }
    // The lowest Y label is centred on the area's last line: half of it lies below the area.
    if (ay.labelsVisible) bottom = std::max(bottom, fm.height() / 2 + 1);
    top += model.plotInsetTop();
    bottom += model.plotInsetBottom();
    Layout l;
    l.area = PlotArea{target.left() + left, target.top() + top, std::max(1, target.width() - left - right),
                      std::max(1, target.height() - top - bottom)};
    l.xLabelTop = l.area.top + l.area.height + 2;
    l.yLabelRight = l.area.left - 4;
    return l;
}

// An axis label where it stands when it has room; end: it marks an end of its axis.
struct LabelPlace {
    AxisLabelBox label;
    bool end = false;
};

// The Y labels: right-aligned beside the area, each centred on its value's row.
std::vector<LabelPlace> yLabelPlaces(const GraphModel& model, const Layout& l, const Viewport& vp,
                                     const QFontMetrics& fm) {
    std::vector<LabelPlace> out;
    std::vector<double> values;
    const std::vector<QString> texts = labelTexts(model, AxisId::Y, kYTarget, &values);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const double py = vp.y.toPixel(values[i]);
        if (!std::isfinite(py)) continue;
        const int w = fm.horizontalAdvance(texts[i]);
        const int baseline = roundPixel(py) + fm.ascent() / 2;
        out.push_back(
            {{AxisId::Y, texts[i], QRect(l.yLabelRight - w, baseline - fm.ascent(), w, fm.height())},
             i == 0 || i + 1 == texts.size()});
    }
    return out;
}

// The X labels: below the area, each centred on its value's column, the end label at the right
// first. lowestY: the box of the lowest Y label drawn, if any.
std::vector<LabelPlace> xLabelPlaces(const GraphModel& model, const Layout& l, const Viewport& vp,
                                     const QFontMetrics& fm, const QRect* lowestY) {
    std::vector<LabelPlace> out;
    std::vector<double> values;
    const std::vector<QString> texts = labelTexts(model, AxisId::X, kXTarget, &values);
    const auto boxAt = [&](std::size_t i, double centre) {
        const int w = fm.horizontalAdvance(texts[i]);
        return QRect(roundPixel(centre) - w / 2, l.xLabelTop, w, fm.height());
    };
    std::vector<double> centres;
    for (double v : values)
        centres.push_back(vp.x.toPixel(v));
    // The end label at the left would run into the lowest Y label in the corner: it moves right
    // until they stand kLabelGap apart.
    const std::size_t left = centres.back() < centres.front() ? centres.size() - 1 : 0;
    const std::size_t right = centres.size() - 1 - left;
    if (lowestY && std::isfinite(centres[left])) {
        const QRect box = boxAt(left, centres[left]);
        const int gap = int(kLabelGap);
        const bool sameRows = box.top() <= lowestY->bottom() + gap && box.bottom() >= lowestY->top() - gap;
        const int least = lowestY->right() + 1 + gap;
        if (sameRows && box.left() < least) centres[left] += least - box.left();
    }
    const auto clash = [&](std::size_t i, std::size_t end) {
        const double gap = std::abs(centres[i] - centres[end]);
        return gap < (fm.horizontalAdvance(texts[i]) + fm.horizontalAdvance(texts[end])) / 2.0 + kLabelGap;
    };
    // The end label at the left, which may have moved aside, gives way to the one at the right.
    for (std::size_t i : {right, left})
        if (std::isfinite(centres[i])) out.push_back({{AxisId::X, texts[i], boxAt(i, centres[i])}, true});
    for (std::size_t i = 1; i + 1 < texts.size(); ++i) {
        if (!std::isfinite(centres[i])) continue;
        // A division label that would run into an end label gives way to it.
        if (clash(i, 0) || clash(i, texts.size() - 1)) continue;
        out.push_back({{AxisId::X, texts[i], boxAt(i, centres[i])}, false});
    }
    return out;
}

// The labels that are drawn: each stands where its value puts it, inside the target and
// kLabelClearance clear of every other. A label without room is left out, in this order of
// precedence: the ends of the Y axis, the ends of the X axis, the divisions of the Y axis, those of
// the X axis (each axis from its start), then the axis names.
std::vector<AxisLabelBox> labelBoxes(const GraphModel& model, const Layout& l, const Viewport& vp,
                                     const QFontMetrics& fm, const QRect& target) {
    std::vector<AxisLabelBox> out;
    const auto place = [&](const AxisLabelBox& label) {
        if (!target.contains(label.box)) return;
        const QRect near =
            label.box.adjusted(-kLabelClearance, -kLabelClearance, kLabelClearance, kLabelClearance);
        if (std::none_of(out.begin(), out.end(),
                         [&](const AxisLabelBox& o) { return near.intersects(o.box); }))
            out.push_back(label);
    };
    const auto placeAll = [&](const std::vector<LabelPlace>& places, bool ends) {
        for (const LabelPlace& p : places)
            if (p.end == ends) place(p.label);
    };
    const Axis& ax = model.axis(AxisId::X);
    const Axis& ay = model.axis(AxisId::Y);
    std::vector<LabelPlace> ys, xs;
    if (ay.labelsVisible) ys = yLabelPlaces(model, l, vp, fm);
    placeAll(ys, true);
    if (ax.labelsVisible) {
        const auto lowest = std::max_element(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return a.box.bottom() < b.box.bottom();
        });
        xs = xLabelPlaces(model, l, vp, fm, lowest == out.end() ? nullptr : &lowest->box);
    }
    placeAll(xs, true);
    placeAll(ys, false);
    placeAll(xs, false);
    // The X axis's name under its labels, centred on the area; the Y axis's along the left edge,
    // reading upwards, centred on the area.
    if (ax.labelsVisible && !ax.name.empty()) {
        const QString name = QString::fromStdString(ax.name);
        const int w = fm.horizontalAdvance(name);
        place({AxisId::X, name,
               QRect(l.area.left + (l.area.width - w) / 2, l.xLabelTop + fm.height() + 2, w, fm.height()),
               true});
    }
    if (ay.labelsVisible && !ay.name.empty()) {
        const QString name = QString::fromStdString(ay.name);
        const int w = fm.horizontalAdvance(name);
        const int foot = l.area.top + (l.area.height + w) / 2; // the row the text starts from
        place({AxisId::Y, name, QRect(target.left(), foot - w + 1, fm.height(), w), true});
    }
    return out;
}

void drawLabels(QPainter& p, const GraphModel& model, const Layout& l, const Viewport& vp,
                const QRect& target) {
    const QFontMetrics fm(p.font());
    p.setPen(toQColor(model.labelColour()));
    for (const AxisLabelBox& label : labelBoxes(model, l, vp, fm, target)) {
        if (label.name && label.axis == AxisId::Y) {
            p.save();
            p.translate(label.box.left() + fm.ascent(), label.box.bottom());
            p.rotate(-90);
            p.drawText(QPoint(0, 0), label.text);
            p.restore();
            continue;
        }
        p.drawText(QPoint(label.box.left(), label.box.top() + fm.ascent()), label.text);
    }
}

void drawGrid(QPainter& p, const GraphModel& model, const Viewport& vp) {
    const PlotArea& a = vp.area;
    p.setPen(QPen(toQColor(model.gridColour()), 0));
    if (model.gridVisible(AxisId::X)) {
        for (double v : divisionValues(model.axis(AxisId::X), model.axisRange(AxisId::X), kXTarget)) {
            const double px = vp.x.toPixel(v);
            if (!std::isfinite(px)) continue;
            const int x = roundPixel(px);
            p.drawLine(x, a.top, x, a.top + a.height - 1);
        }
    }
    if (model.gridVisible(AxisId::Y)) {
        for (double v : divisionValues(model.axis(AxisId::Y), model.axisRange(AxisId::Y), kYTarget)) {
            const double py = vp.y.toPixel(v);
            if (!std::isfinite(py)) continue;
            const int y = roundPixel(py);
            p.drawLine(a.left, y, a.left + a.width - 1, y);
        }
    }
}

} // namespace

PlotArea plotAreaFor(const GraphModel& model, const QRect& target, const QFont& font) {
    return layoutFor(model, target, font).area;
}

std::vector<AxisLabelBox> axisLabelBoxes(const GraphModel& model, const QRect& target, const QFont& font) {
    const Layout l = layoutFor(model, target, font);
    return labelBoxes(model, l, model.viewport(l.area), QFontMetrics(font), target);
}

void renderContent(QPainter& p, const GraphModel& model, const QRect& target, TraceDrawing drawing,
                   int threads) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Nothing is drawn outside the target, however little room it leaves.
    p.setClipRect(target, Qt::IntersectClip);
    const Layout l = layoutFor(model, target, p.font());
    const PlotArea& a = l.area;
    // The plot area keeps the room of the labels and insets: in a target smaller than that room it
    // lies partly or wholly outside, and only what lies inside is drawn.
    const QRect areaRect(a.left, a.top, a.width, a.height);
    const QRect shownArea = areaRect.intersected(target);
    const Viewport vp = model.viewport(a);
    // Pixels may be set directly anywhere in the target, and then in the plot area once it clips,
    // when the whole area lies in the target.
    QImage* direct = directImage(p, target);
    QImage* directArea = shownArea == areaRect ? direct : nullptr;
    auto fill = [&](const QRect& r, Colour c) {
        if (direct)
            fillRectDirect(*direct, r, c);
        else
            p.fillRect(r, toQColor(c));
    };
    if (model.frameColour() < kTransparent && areaRect != target) fill(target, model.frameColour());
    if (model.backgroundColour() < kTransparent) fill(shownArea, model.backgroundColour());
    drawLabels(p, model, l, vp, target);
    p.setClipRect(areaRect, Qt::IntersectClip);
    drawGrid(p, model, vp);
    {
        PolygonCanvas polygons(p, areaRect);
        // Consecutive thin traces that can be set straight into the image are drawn together.
        thread_local std::vector<const Plot*> run;
        run.clear();
        auto drawRun = [&] {
            if (run.empty()) return;
            drawDirectThinTraces(run, vp, drawing == TraceDrawing::Decimated, *directArea,
                                 traceThreadCount(run, threads));
            run.clear();
        };
        for (const Plot& plot : model.plots()) {
            if (directArea && isDirectThinTrace(plot)) {
                run.push_back(&plot);
                continue;
            }
            drawRun();
            if (plot.kind == PlotKind::Polygon && polygons.usable())
                addPolygon(polygons, plot, vp);
            else
                drawPlot(p, plot, vp, drawing);
        }
        drawRun();
    }
    p.restore();
}

QRect markerRect(const Marker& marker, const QFont& font) {
    const QFontMetrics fm(font);
    const int w = std::max(12, fm.horizontalAdvance(QString::fromStdString(marker.text)) + 6);
    return QRect(marker.left, marker.top, w, std::max(12, fm.height()));
}

void renderOverlay(QPainter& p, const GraphModel& model, const QRect& target) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Nothing is drawn outside the target: cursors stay in the part of the plot area inside it.
    p.setClipRect(target, Qt::IntersectClip);
    const PlotArea a = layoutFor(model, target, p.font()).area;
    const QRect areaRect(a.left, a.top, a.width, a.height);
    const Viewport vp = model.viewport(a);
    p.setClipRect(areaRect, Qt::IntersectClip);
    for (int n = 1; n <= model.cursorCount(); ++n) {
        const Cursor& c = model.cursor(n);
        const double fx = vp.x.toPixel(c.x), fy = vp.y.toPixel(c.y);
        if (!std::isfinite(fx) || !std::isfinite(fy)) continue;
        const int x = roundPixel(fx);
        const int y = roundPixel(fy);
        QPen pen(toQColor(c.colour), 0);
        pen.setStyle(penStyle(c.lineStyle));
        p.setPen(pen);
        if (c.crossHair == CrossHair::Full || c.crossHair == CrossHair::Vertical)
            p.drawLine(x, a.top, x, a.top + a.height - 1);
        if (c.crossHair == CrossHair::Full || c.crossHair == CrossHair::Horizontal)
            p.drawLine(a.left, y, a.left + a.width - 1, y);
        drawPointMarker(p, QPoint(x, y), c.pointStyle, toQColor(c.colour));
    }
    p.restore();
    p.save();
    p.setClipRect(target, Qt::IntersectClip);
    for (const auto& [id, m] : model.markers()) {
        if (!m.visible) continue;
        const QRect r = markerRect(m, p.font()).translated(target.topLeft());
        const QColor fill = toQColor(m.colour);
        p.fillRect(r, fill);
        p.setPen(qGray(fill.rgb()) < 128 ? Qt::white : Qt::black);
        p.drawText(r, Qt::AlignCenter, QString::fromStdString(m.text));
    }
    p.restore();
}

} // namespace vk::graph
