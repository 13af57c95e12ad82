// Polygons drawn straight into the image light the pixels that drawing each polygon with the
// painter lights, also when a polygon only changes colour between drawings (its pixels are kept).
#include "platform/graph/graph_model.h"
#include "platform/graph/graph_renderer.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace vk::graph {
namespace {

// A live-like trace polygon: out along the even samples, back along the odd ones.
void tracePolygon(int seed, std::vector<double>& x, std::vector<double>& y) {
    const std::size_t n = 2500;
    x.assign(n, 0);
    y.assign(n, 0);
    for (std::size_t i = 0; i < n / 2; ++i) {
        auto value = [seed](std::size_t k) {
            return 200 + 120 * std::sin(double(k) * 0.004 * (seed + 1)) + double((k * 7919 + seed) % 23);
        };
        x[i] = double(2 * i);
        y[i] = value(2 * i);
        x[n - 1 - i] = double(2 * i + 1);
        y[n - 1 - i] = value(2 * i + 1);
    }
}

void buildScene(GraphModel& m, int shift) {
    m.deleteAllPlots(Redraw::Delayed);
    m.setBackgroundColour(0x000000);
    m.setGridColour(0x404040);
    m.setAxisRange(AxisId::X, 0, 2500);
    m.setAxisRange(AxisId::Y, 0, 400);
    m.setGridVisible(AxisId::X, true);
    m.setGridVisible(AxisId::Y, true);
    std::vector<double> x, y;
    for (int c = 0; c < 4; ++c) {
        tracePolygon(c, x, y);
        const Colour colour = 0x203040u * Colour(c + 1 + shift);
        m.plotPolygon(x, y, colour, colour, Redraw::Delayed);
    }
    // Different outline and fill, a thick outline, a polygon reaching out of the plot area, an
    // outline alone, and a trace between polygons.
    m.plotPolygon(std::vector<double>{100, 2400, 1300}, std::vector<double>{50, 90, 390}, 0xFF0000, 0x00FF00,
                  Redraw::Delayed);
    m.plotY(std::vector<double>(2500, 210.0), TraceStyle{0xFFFFFF}, Redraw::Delayed);
    const PlotHandle thick =
        m.plotPolygon(std::vector<double>{-300, 1200, 2900}, std::vector<double>{-20, 300, 120}, 0x0000FF,
                      0xFFFF00, Redraw::Delayed);
    TraceStyle style = m.plot(thick)->style;
    style.thickness = 3;
    m.setPlotStyle(thick, style, Redraw::Delayed);
    m.plotPolygon(std::vector<double>{500, 800, 800, 500}, std::vector<double>{100, 100, 300, 300}, 0xFF00FF,
                  kTransparent, Redraw::Delayed);
}

QImage render(const GraphModel& m, QImage::Format format) {
    QImage image(QSize(600, 400), format);
    image.fill(Qt::magenta);
    QPainter p(&image);
    renderContent(p, m, image.rect());
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

TEST(GraphPolygonCanvas, SamePixelsAsDrawingEachPolygon) {
    GraphModel m;
    buildScene(m, 0);
    // A 24-bit image is drawn polygon by polygon with the painter; a 32-bit one straight into the image.
    const QImage direct = render(m, QImage::Format_RGB888);
    EXPECT_EQ(render(m, QImage::Format_RGB32), direct);
    // Again with the pixels kept from the first drawing.
    EXPECT_EQ(render(m, QImage::Format_ARGB32_Premultiplied), direct);

    // Only the colours change: the kept pixels are painted with the new ones.
    for (const Plot& plot : m.plots())
        if (plot.kind == PlotKind::Polygon && plot.pointCount() == 2500) {
            m.setPlotColour(plot.handle, plot.style.colour + 0x0A0A0A, Redraw::Delayed);
            m.setPlotFillColour(plot.handle, plot.fillColour + 0x0A0A0A, Redraw::Delayed);
        }
    GraphModel fresh;
    buildScene(fresh, 0);
    for (std::size_t i = 0; i < fresh.plots().size(); ++i) {
        const Plot& plot = fresh.plots()[i];
        if (plot.kind == PlotKind::Polygon && plot.pointCount() == 2500) {
            fresh.setPlotColour(plot.handle, plot.style.colour + 0x0A0A0A, Redraw::Delayed);
            fresh.setPlotFillColour(plot.handle, plot.fillColour + 0x0A0A0A, Redraw::Delayed);
        }
    }
    EXPECT_EQ(render(m, QImage::Format_RGB32), render(fresh, QImage::Format_RGB888));
}

// Kept pixels hold only for the mapping they were found with: after a change of scale or of the
// image's size the polygons are rasterised again.
TEST(GraphPolygonCanvas, KeptPixelsFollowTheMapping) {
    GraphModel m;
    buildScene(m, 0);
    EXPECT_EQ(render(m, QImage::Format_RGB32), render(m, QImage::Format_RGB888));
    m.setAxisRange(AxisId::Y, -50, 350);
    EXPECT_EQ(render(m, QImage::Format_RGB32), render(m, QImage::Format_RGB888));
    m.setAxisRange(AxisId::X, 300, 2200);
    EXPECT_EQ(render(m, QImage::Format_RGB32), render(m, QImage::Format_RGB888));
    QImage small(QSize(500, 300), QImage::Format_RGB32), smallPainted(QSize(500, 300), QImage::Format_RGB888);
    for (QImage* image : {&small, &smallPainted}) {
        QPainter p(image);
        renderContent(p, m, image->rect());
    }
    EXPECT_EQ(small, smallPainted.convertToFormat(QImage::Format_RGB32));
}

} // namespace
} // namespace vk::graph
