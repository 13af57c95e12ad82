#include "platform/graph/graph_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace vk::graph {

namespace {
constexpr int kGrabDistance = 3; // pixels from a cursor's lines within which a press grabs it
}

GraphView::GraphView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(false);
    model_.setChangeListener([this](Change c) { onModelChange(c); });
    updateLayout();
}

GraphView::~GraphView() {
    model_.setChangeListener({});
}

void GraphView::setTraceDrawing(TraceDrawing drawing) {
    drawing_ = drawing;
    contentDirty_ = true;
    update();
}

void GraphView::onModelChange(Change change) {
    Q_ASSERT_X(QThread::currentThread() == thread(), "GraphView", "graph touched outside the UI thread");
    if (change == Change::Content) {
        contentDirty_ = true;
        updateLayout();
    }
    update();
}

void GraphView::updateLayout() {
    const PlotArea a = plotAreaFor(model_, rect(), font());
    model_.setPlotAreaSize(a.width, a.height);
}

PlotArea GraphView::plotArea() const {
    return plotAreaFor(model_, rect(), font());
}

GraphPoint GraphView::graphPointAt(QPoint pixel) const {
    const Viewport vp = model_.viewport(plotArea());
    return GraphPoint{vp.x.fromPixel(pixel.x()), vp.y.fromPixel(pixel.y())};
}

const QImage& GraphView::content() {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (contentDirty_ || content_.size() != pixels) {
        // The image is kept from one drawing to the next unless its size changes (a copy handed
        // out by toImage is detached from it first).
        const QSize wanted = pixels.expandedTo(QSize(1, 1));
        if (content_.size() != wanted || content_.devicePixelRatio() != dpr || !content_.isDetached()) {
            content_ = QImage(wanted, QImage::Format_ARGB32_Premultiplied);
            content_.setDevicePixelRatio(dpr);
        }
        // Transparent (all bits clear), without the painter's threaded fill.
        std::memset(content_.bits(), 0, std::size_t(content_.sizeInBytes()));
        QPainter p(&content_);
        p.setFont(font());
        renderContent(p, model_, rect(), drawing_);
        contentDirty_ = false;
    }
    return content_;
}

QImage GraphView::toImage() {
    QImage image = content().copy();
    QPainter p(&image);
    p.setFont(font());
    renderOverlay(p, model_, rect());
    return image;
}

void GraphView::renderTo(QPainter& painter, const QRect& target) const {
    painter.save();
    painter.setFont(font());
    renderContent(painter, model_, target, drawing_);
    renderOverlay(painter, model_, target);
    painter.restore();
}

void GraphView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), content());
    p.setFont(font());
    renderOverlay(p, model_, rect());
}

void GraphView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateLayout();
    contentDirty_ = true;
}

int GraphView::cursorAt(QPoint pos) const {
    const Viewport vp = model_.viewport(plotArea());
    int best = 0;
    int bestDistance = kGrabDistance + 1;
    for (int n = 1; n <= model_.cursorCount(); ++n) {
        const Cursor& c = model_.cursor(n);
        if (!c.enabled) continue;
        const double fx = vp.x.toPixel(c.x), fy = vp.y.toPixel(c.y);
        if (!std::isfinite(fx) || !std::isfinite(fy)) continue;
        const int dx = std::abs(pos.x() - roundPixel(fx)), dy = std::abs(pos.y() - roundPixel(fy));
        int d = kGrabDistance + 1;
        switch (c.crossHair) {
        case CrossHair::Full:
            d = std::min(dx, dy);
            break;
        case CrossHair::Vertical:
            d = dx;
            break;
        case CrossHair::Horizontal:
            d = dy;
            break;
        case CrossHair::None:
            d = std::max(dx, dy);
            break;
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best;
}

int GraphView::markerAt(QPoint pos) const {
    int found = 0;
    bool any = false;
    for (const auto& [id, m] : model_.markers()) {
        if (m.visible && m.drag != MarkerDrag::None && markerRect(m, font()).contains(pos)) {
            found = id; // later markers are drawn on top
            any = true;
        }
    }
    return any ? found : 0;
}

GraphEvent GraphView::cursorEvent(GraphEventKind kind, int number, QPoint pos) const {
    GraphEvent e;
    e.kind = kind;
    e.cursor = number;
    const GraphPoint at = model_.cursorPosition(number);
    e.x = at.x;
    e.y = at.y;
    e.pixelX = pos.x();
    e.pixelY = pos.y();
    return e;
}

void GraphView::raise(GraphEvent e) {
    if (hook_) hook_(e);
}

void GraphView::dragCursorTo(QPoint pos) {
    const PlotArea a = plotArea();
    const QPoint inside(std::clamp(pos.x(), a.left, a.left + a.width - 1),
                        std::clamp(pos.y(), a.top, a.top + a.height - 1));
    const GraphPoint at = graphPointAt(inside);
    model_.setCursorPosition(dragCursor_, at.x, at.y);
}

void GraphView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const GraphPoint at = graphPointAt(pos);
    GraphEvent click;
    click.x = at.x;
    click.y = at.y;
    click.pixelX = pos.x();
    click.pixelY = pos.y();
    if (event->button() == Qt::RightButton) {
        click.kind = GraphEventKind::RightClick;
        raise(click);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    click.kind = GraphEventKind::LeftClick;
    raise(click);

    if (const int id = markerAt(pos)) {
        const Marker* m = model_.marker(id);
        draggingMarker_ = true;
        dragMarker_ = id;
        dragOffset_ = pos - QPoint(m->left, m->top);
        return;
    }
    const PlotArea a = plotArea();
    const bool inArea =
        pos.x() >= a.left && pos.x() < a.left + a.width && pos.y() >= a.top && pos.y() < a.top + a.height;
    if (const int grabbed = cursorAt(pos)) {
        // A press on a cursor takes hold of it; it moves with the pointer from there.
        model_.setActiveCursor(grabbed);
        dragCursor_ = grabbed;
        return;
    }
    // A press elsewhere in the plot area brings the active cursor there.
    const int active = model_.activeCursor();
    if (!inArea || active == 0 || !model_.cursor(active).enabled) return;
    dragCursor_ = active;
    dragCursorTo(pos);
    raise(cursorEvent(GraphEventKind::CursorMoving, active, pos));
}

void GraphView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (draggingMarker_) {
        const Marker* m = model_.marker(dragMarker_);
        if (!m) {
            draggingMarker_ = false;
            return;
        }
        int left = m->left, top = m->top;
        const QRect r = markerRect(*m, font());
        if (m->drag == MarkerDrag::Vertical)
            top = std::clamp(pos.y() - dragOffset_.y(), 0, std::max(0, height() - r.height()));
        if (m->drag == MarkerDrag::Horizontal)
            left = std::clamp(pos.x() - dragOffset_.x(), 0, std::max(0, width() - r.width()));
        if (left == m->left && top == m->top) return;
        model_.moveMarker(dragMarker_, left, top);
        GraphEvent e;
        e.kind = GraphEventKind::MarkerMoving;
        e.marker = dragMarker_;
        e.markerLeft = left;
        e.markerTop = top;
        e.pixelX = pos.x();
        e.pixelY = pos.y();
        raise(e);
        return;
    }
    if (dragCursor_ == 0) return;
    dragCursorTo(pos);
    raise(cursorEvent(GraphEventKind::CursorMoving, dragCursor_, pos));
}

void GraphView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        GraphEvent e;
        e.kind = GraphEventKind::RightClickUp;
        const GraphPoint at = graphPointAt(pos);
        e.x = at.x;
        e.y = at.y;
        e.pixelX = pos.x();
        e.pixelY = pos.y();
        raise(e);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (draggingMarker_) {
        draggingMarker_ = false;
        if (const Marker* m = model_.marker(dragMarker_)) {
            GraphEvent e;
            e.kind = GraphEventKind::MarkerReleased;
            e.marker = dragMarker_;
            e.markerLeft = m->left;
            e.markerTop = m->top;
            e.pixelX = pos.x();
            e.pixelY = pos.y();
            raise(e);
        }
        return;
    }
    if (dragCursor_ == 0) return;
    const int number = dragCursor_;
    dragCursor_ = 0;
    raise(cursorEvent(GraphEventKind::CursorReleased, number, pos));
}

void GraphView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const GraphPoint at = graphPointAt(pos);
    GraphEvent e;
    e.kind = GraphEventKind::DoubleClick;
    e.x = at.x;
    e.y = at.y;
    e.pixelX = pos.x();
    e.pixelY = pos.y();
    raise(e);
}

} // namespace vk::graph
