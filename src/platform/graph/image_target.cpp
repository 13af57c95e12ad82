#include "platform/graph/image_target.h"

#include <QPaintEngine>
#include <QRegion>

namespace vk::graph {

QImage* directImage(QPainter& painter, const QRect& rect) {
    const QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = painter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format f = image->format();
    const bool rgb32 =
        f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_ARGB32 || f == QImage::Format_RGB32;
    if (!rgb32 || painter.deviceTransform().type() != QTransform::TxNone ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0 ||
        painter.testRenderHint(QPainter::Antialiasing) || rect.isEmpty() || !image->isDetached() ||
        !image->rect().contains(rect))
        return nullptr;
    // (QRegion::contains only tells whether the rectangle overlaps the region.)
    if (painter.hasClipping() && !QRegion(rect).subtracted(painter.clipRegion()).isEmpty()) return nullptr;
    return image;
}

} // namespace vk::graph
