#pragma once
// The graph control's widget: draws its GraphModel and lets the user drag cursors and markers.
//
// The plots layer is kept in an image that is redrawn only when the model asks for it (so held
// back changes stay unseen until the model's refresh) or when the size changes; cursors and
// markers are drawn over it on every paint.
//
// Events reach the hook set with setEventHook. How a panel maps them to control events:
//   CursorMoving   -> value changed (while a cursor is dragged)
//   CursorReleased -> commit (the cursor was let go)
//   MarkerMoving, MarkerReleased -> a marker dragged / released (its new top and left)
//   LeftClick, RightClick, RightClickUp, DoubleClick -> the mouse events of the same names
#include "platform/graph/graph_model.h"
#include "platform/graph/graph_renderer.h"

#include <QImage>
#include <QWidget>
#include <functional>

namespace vk::graph {

enum class GraphEventKind {
    CursorMoving,
    CursorReleased,
    MarkerMoving,
    MarkerReleased,
    LeftClick,
    RightClick,
    RightClickUp,
    DoubleClick,
};

struct GraphEvent {
    GraphEventKind kind = GraphEventKind::LeftClick;
    int cursor = 0;             // cursor events: the cursor's number (1 to 3)
    int marker = 0;             // marker events: the marker's id
    double x = 0, y = 0;        // cursor events: the cursor's position; clicks: the graph point clicked
    int pixelX = 0, pixelY = 0; // the pointer, in pixels from the control's top-left corner
    int markerLeft = 0, markerTop = 0; // marker events: its new place
};

class GraphView : public QWidget {
    Q_OBJECT
public:
    explicit GraphView(QWidget* parent = nullptr);
    ~GraphView() override;

    GraphModel& model() { return model_; }
    const GraphModel& model() const { return model_; }

    void setEventHook(std::function<void(const GraphEvent&)> hook) { hook_ = std::move(hook); }
    void setTraceDrawing(TraceDrawing drawing);

    // The graph as shown (plots, cursors, markers) at the widget's size: for the clipboard and
    // the bitmap writer.
    QImage toImage();
    // Draws the whole graph afresh into target (printing at the device's resolution).
    void renderTo(QPainter& painter, const QRect& target) const;

    // The plot area in widget pixels, and the graph point under a widget pixel.
    PlotArea plotArea() const;
    GraphPoint graphPointAt(QPoint pixel) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void onModelChange(Change change);
    void updateLayout();
    const QImage& content();
    int cursorAt(QPoint pos) const;
    int markerAt(QPoint pos) const;
    void dragCursorTo(QPoint pos);
    void raise(GraphEvent e);
    GraphEvent cursorEvent(GraphEventKind kind, int number, QPoint pos) const;

    GraphModel model_;
    std::function<void(const GraphEvent&)> hook_;
    TraceDrawing drawing_ = TraceDrawing::Decimated;
    QImage content_;
    bool contentDirty_ = true;
    int dragCursor_ = 0;
    bool draggingMarker_ = false;
    int dragMarker_ = 0;
    QPoint dragOffset_;
};

} // namespace vk::graph
