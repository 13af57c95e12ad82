#pragma once
// Draws a GraphModel with QPainter: the content layer (frame, labels, grid, plots) and the
// overlay (cursors, markers). Used by the view, by its bitmaps and for printing.
#include "platform/graph/graph_model.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>
#include <vector>

namespace vk::graph {

// How waveform and XY traces are drawn: decimated per pixel column (the normal way), or every
// point (kept for comparisons).
enum class TraceDrawing { Decimated, EveryPoint };

QColor toQColor(Colour c);

// Where the plot area lies inside a graph drawn in target with the given font: the whole target
// when no axis labels are shown, otherwise what the labels and axis names leave.
PlotArea plotAreaFor(const GraphModel& model, const QRect& target, const QFont& font);

// An axis label as it is drawn: its text fills the box, standing on the box's ascent line. The
// name of the Y axis reads upwards: its box is as wide as a line and as high as the text is long.
struct AxisLabelBox {
    AxisId axis;
    QString text;
    QRect box;
    bool name = false; // the axis's name rather than a value
};

// The axis labels and names of a graph drawn in target with the given font, where renderContent
// draws them: those without room inside the target, clear of the others, are left out.
std::vector<AxisLabelBox> axisLabelBoxes(const GraphModel& model, const QRect& target, const QFont& font);

// threads: how many threads may set large thin traces straight into the painter's image; 0 lets
// the renderer choose (see direct_traces.h). The image is the same whatever the count.
void renderContent(QPainter& painter, const GraphModel& model, const QRect& target,
                   TraceDrawing drawing = TraceDrawing::Decimated, int threads = 0);
void renderOverlay(QPainter& painter, const GraphModel& model, const QRect& target);

// The rectangle a marker takes, relative to the graph's top-left corner.
QRect markerRect(const Marker& marker, const QFont& font);

} // namespace vk::graph
