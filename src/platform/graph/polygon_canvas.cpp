#include "platform/graph/polygon_canvas.h"

#include <QPaintEngine>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vk::graph {

namespace {

// The mask polygons are rasterised into, reused from one drawing to the next; it is left empty.
// A 32-bit premultiplied mask: the painter fills it on the calling thread (fills of the 8-bit
// formats are split across worker threads, whose hand-over costs more than these fills).
QImage& scratchMask(QSize size) {
    thread_local QImage mask;
    if (mask.width() < size.width() || mask.height() < size.height()) {
        mask = QImage(size.expandedTo(mask.size()), QImage::Format_ARGB32_Premultiplied);
        mask.fill(0);
    }
    return mask;
}

// The pixels the painter lights when drawing the polygon with pen and brush, within box (mask
// coordinates), offset by origin. The mask is left empty.
std::vector<PixelSpan> rasterise(QImage& mask, const QRect& box, QPoint origin, const QPolygon& points,
                                 const QPen& pen, const QBrush& brush) {
    {
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing, false);
        m.setClipRect(box);
        m.translate(-origin);
        m.setPen(pen);
        m.setBrush(brush);
        m.drawPolygon(points);
    }
    std::vector<PixelSpan> spans;
    uchar* bits = mask.bits();
    const qsizetype stride = mask.bytesPerLine();
    for (int r = box.top(); r <= box.bottom(); ++r) {
        auto* line = reinterpret_cast<std::uint32_t*>(bits + stride * r);
        for (int c = box.left(); c <= box.right();) {
            if (!line[c]) {
                // Most of the box is empty: skip it two pixels at a time.
                std::uint64_t word = 0;
                while (c + 2 <= box.right() + 1 && (std::memcpy(&word, line + c, 8), word == 0))
                    c += 2;
                if (c <= box.right() && !line[c]) ++c;
                continue;
            }
            const int from = c;
            while (c <= box.right() && line[c])
                line[c++] = 0;
            spans.push_back({r + origin.y(), from + origin.x(), c - 1 + origin.x()});
        }
    }
    return spans;
}

} // namespace

PolygonCanvas::PolygonCanvas(QPainter& painter, const QRect& area) : area_(area) {
    const QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = painter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image)
        return;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format f = image->format();
    const bool rgb32 =
        f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_ARGB32 || f == QImage::Format_RGB32;
    if (rgb32 && painter.deviceTransform().type() == QTransform::TxNone &&
        painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0 &&
        !painter.testRenderHint(QPainter::Antialiasing) && !area.isEmpty() && image->isDetached() &&
        image->rect().contains(area) && painter.clipRegion() == QRegion(area))
        image_ = image;
}

PolygonCanvas::Shape PolygonCanvas::shapeOf(const QPen& pen, Colour line, Colour fill) {
    Shape s;
    s.pen = line < kTransparent ? pen : QPen(Qt::NoPen);
    if (s.pen.style() != Qt::NoPen) s.pen.setColor(Qt::white);
    s.filled = fill < kTransparent;
    // One colour for both (a trace polygon): fill and outline found and painted together.
    s.together = s.filled && s.pen.style() != Qt::NoPen && line == fill;
    return s;
}

bool PolygonCanvas::holds(const PolygonPixels& kept, const Shape& shape) const {
    return kept.area == area_ && kept.filled == shape.filled && kept.together == shape.together &&
           kept.pen == shape.pen;
}

bool PolygonCanvas::addKept(const QPen& pen, Colour line, Colour fill,
                            const std::shared_ptr<PolygonPixels>& cache) {
    if (!cache || !holds(*cache, shapeOf(pen, line, fill))) return false;
    paint(cache->fill, fill);
    paint(cache->outline, line);
    return true;
}

void PolygonCanvas::add(const QPolygon& points, const QPen& pen, Colour line, Colour fill,
                        std::shared_ptr<PolygonPixels>& cache) {
    const Shape s = shapeOf(pen, line, fill);
    const QPen& shape = s.pen;
    const bool filled = s.filled, together = s.together;
    if (!cache || !holds(*cache, s) || cache->points != points) {
        auto pixels = std::make_shared<PolygonPixels>();
        pixels->points = points;
        pixels->area = area_;
        pixels->pen = shape;
        pixels->filled = filled;
        pixels->together = together;
        const int margin = 2 + std::max(1, shape.width());
        const QRect box = points.boundingRect()
                              .adjusted(-margin, -margin, margin, margin)
                              .intersected(area_)
                              .translated(-area_.topLeft());
        if (!box.isEmpty()) {
            QImage& mask = scratchMask(area_.size());
            if (together)
                pixels->fill = rasterise(mask, box, area_.topLeft(), points, shape, QBrush(Qt::white));
            else if (filled)
                pixels->fill = rasterise(mask, box, area_.topLeft(), points, Qt::NoPen, QBrush(Qt::white));
            if (!together && shape.style() != Qt::NoPen)
                pixels->outline = rasterise(mask, box, area_.topLeft(), points, shape, Qt::NoBrush);
        }
        cache = std::move(pixels);
    }
    paint(cache->fill, fill);
    paint(cache->outline, line);
}

void PolygonCanvas::paint(const std::vector<PixelSpan>& spans, Colour colour) {
    if (spans.empty()) return;
    const QRgb argb = 0xFF000000u | (colour & 0xFFFFFFu);
    uchar* bits = image_->bits();
    const qsizetype stride = image_->bytesPerLine();
    const int width = image_->width(), height = image_->height();
    for (const PixelSpan& s : spans) {
        // The spans lie in the area, which lies in the image; a span outside it is cut all the same.
        const int left = std::max(s.left, 0), right = std::min(s.right, width - 1);
        if (s.row < 0 || s.row >= height || left > right) continue;
        auto* row = reinterpret_cast<QRgb*>(bits + stride * s.row);
        std::fill(row + left, row + right + 1, argb);
    }
}

} // namespace vk::graph
