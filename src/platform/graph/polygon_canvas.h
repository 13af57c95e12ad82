#pragma once
// Filled polygons painted straight into the image a painter draws on. The painter's own rasteriser
// decides which pixels a polygon's fill and outline light (rendered once into a mask); those pixels
// are kept with the pixel outline they came from, so a polygon whose points land on the same
// pixels again (an afterglow trace that only changes shade) is not rasterised again, and they are
// then set to the polygon's opaque colours: the pixels are those of drawing the polygon with the
// painter, in far less time when many long polygons are drawn at each refresh.
#include "platform/graph/axis_scale.h"
#include "platform/graph/graph_types.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <memory>
#include <vector>

namespace vk::graph {

struct PixelSpan {
    int row = 0, left = 0, right = 0; // bounds included
};

// The pixels of one polygon (device coordinates), with what they were found from.
struct PolygonPixels {
    QPolygon points;
    QRect area;
    QPen pen; // Qt::NoPen when the outline is not drawn
    bool filled = false;
    bool together = false; // fill holds the outline's pixels too (both in one colour)
    std::vector<PixelSpan> fill, outline;
    // The mapping the points were found with: the plot's values never change, so the same
    // mapping gives the same points.
    bool mapped = false;
    Viewport viewport;
};

class PolygonCanvas {
public:
    // area: the plot area, which must be the painter's whole clip.
    PolygonCanvas(QPainter& painter, const QRect& area);

    // False when the painter's state would make these pixels differ from its own drawing (a
    // transform, another composition mode, antialiasing, another clip, a device that is not a
    // 32-bit image): the polygons are then drawn with the painter.
    bool usable() const { return image_ != nullptr; }

    // Paints a polygon given in pixel points: pen is the outline's (its colour aside), fill the
    // fill colour (kTransparent: none), line the outline colour. cache keeps the pixels.
    void add(const QPolygon& points, const QPen& pen, Colour line, Colour fill,
             std::shared_ptr<PolygonPixels>& cache);
    // Paints the kept pixels when they hold for this pen and these colours (points aside: the
    // caller knows they are the same); false when the polygon must be given to add().
    bool addKept(const QPen& pen, Colour line, Colour fill, const std::shared_ptr<PolygonPixels>& cache);

private:
    struct Shape {
        QPen pen;
        bool filled = false, together = false;
    };
    static Shape shapeOf(const QPen& pen, Colour line, Colour fill);
    bool holds(const PolygonPixels& kept, const Shape& shape) const;
    void paint(const std::vector<PixelSpan>& spans, Colour colour);

    QRect area_;
    QImage* image_ = nullptr; // the painter's device, when usable
};

} // namespace vk::graph
