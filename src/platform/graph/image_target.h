#pragma once
// Writing opaque pixels straight into the image a painter draws on. Where the painter's state
// makes its own drawing of an opaque, aliased shape set exactly the pixels it covers to the
// colour (a 32-bit image, no transform, plain composition, no antialiasing, a clip that holds
// the shape), the graph sets those pixels itself: the result is the painter's, without its
// per-call set-up and without its splitting large fills across worker threads.
#include "platform/graph/graph_types.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRgb>
#include <algorithm>

namespace vk::graph {

// The painter's image when pixels anywhere in rect may be written directly (rect lies inside the
// image and inside the painter's clip, if any); nullptr otherwise.
QImage* directImage(QPainter& painter, const QRect& rect);

// The 32-bit pixel a painter writes for an opaque colour.
inline QRgb opaquePixel(Colour colour) {
    return 0xFF000000u | (colour & 0xFFFFFFu);
}

// Fills the part of rect that lies in the image.
inline void fillRectDirect(QImage& image, const QRect& rect, Colour colour) {
    const QRect inside = rect.intersected(image.rect());
    const QRgb pixel = opaquePixel(colour);
    for (int r = inside.top(); r <= inside.bottom(); ++r) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(r));
        std::fill(row + inside.left(), row + inside.right() + 1, pixel);
    }
}

} // namespace vk::graph
