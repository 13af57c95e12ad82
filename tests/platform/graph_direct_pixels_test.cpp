// Traces, the background and the frame set straight into a 32-bit image light the pixels the
// painter lights when it draws them (a 24-bit image is drawn by the painter alone).
#include "platform/graph/graph_model.h"
#include "platform/graph/graph_renderer.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace vk::graph {
namespace {

QImage render(const GraphModel& m, QImage::Format format, TraceDrawing drawing, QSize size = {640, 360},
              int threads = 0) {
    QImage image(size, format);
    image.fill(Qt::magenta);
    QPainter p(&image);
    renderContent(p, m, image.rect(), drawing, threads);
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

void expectSamePixels(const GraphModel& m) {
    for (TraceDrawing drawing : {TraceDrawing::Decimated, TraceDrawing::EveryPoint}) {
        const QImage painted = render(m, QImage::Format_RGB888, drawing);
        EXPECT_EQ(render(m, QImage::Format_RGB32, drawing), painted);
        EXPECT_EQ(render(m, QImage::Format_ARGB32_Premultiplied, drawing), painted);
    }
}

// Noisy waveforms, a long one beyond the width, gaps, a trace leaving the plot area, an XY
// trace and a trace in no colour; the frame shows around the plot area.
void buildDirectScene(GraphModel& m) {
    m.setBackgroundColour(0x102030);
    m.setFrameColour(0xC0C0C0);
    m.setPlotInsets(7, 11);
    m.setGridColour(0x404040);
    m.setGridVisible(AxisId::X, true);
    m.setGridVisible(AxisId::Y, true);
    m.setAxisRange(AxisId::X, 0, 99999);
    m.setAxisRange(AxisId::Y, -50, 250);
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 6);
    const Colour colours[] = {0xFFFF00, 0x00FF00, 0x00FFFF, 0xFF00FF};
    for (int k = 0; k < 4; ++k) {
        std::vector<double> y(100000);
        for (std::size_t i = 0; i < y.size(); ++i)
            y[i] = 40.0 + 50.0 * k + 30 * std::sin(0.0002 * double(i) * (k + 1)) + noise(rng);
        if (k == 1)
            for (std::size_t i = 30000; i < 30500; ++i)
                y[i] = std::numeric_limits<double>::quiet_NaN();
        if (k == 2) y[70000] = std::numeric_limits<double>::infinity();
        if (k == 3)
            for (std::size_t i = 50000; i < 60000; ++i)
                y[i] += 400; // out of the plot area and back
        m.plotY(y, TraceStyle{colours[k]});
    }
    m.plotWaveform(std::vector<double>{0, 200, -40, 100, 100, 260}, 0, 20000, TraceStyle{0xFFFFFF});
    m.plotXY(std::vector<double>{-1000, 30000, 50000, 50000, 120000},
             std::vector<double>{-80, 10, 240, 0, 300}, TraceStyle{0xFF8000});
    m.plotY(std::vector<double>(1000, 100.0), TraceStyle{kTransparent});
}

TEST(GraphDirectPixels, SamePixelsAsThePainter) {
    GraphModel m;
    buildDirectScene(m);
    expectSamePixels(m);
}

TEST(GraphDirectPixels, SamePixelsWithoutFrameOrBackground) {
    GraphModel m;
    buildDirectScene(m);
    m.setBackgroundColour(kTransparent);
    m.setFrameColour(kTransparent);
    expectSamePixels(m);
}

// Large traces set into the image by several threads, each in its own strip of columns, light the
// painter's pixels: the whole range, a range zoomed in so far that one segment crosses every strip,
// and a range reaching past the samples.
TEST(GraphDirectPixels, ThreadsLightThePaintersPixels) {
    GraphModel m;
    buildDirectScene(m);
    for (const auto& [from, to] : {std::pair{0.0, 99999.0}, {49990.0, 50003.0}, {-20000.0, 150000.0}}) {
        m.setAxisRange(AxisId::X, from, to);
        for (TraceDrawing drawing : {TraceDrawing::Decimated, TraceDrawing::EveryPoint}) {
            const QImage painted = render(m, QImage::Format_RGB888, drawing);
            for (int threads : {1, 2, 3, 4, 7}) {
                SCOPED_TRACE(testing::Message() << from << ".." << to << ", threads " << threads);
                EXPECT_EQ(render(m, QImage::Format_RGB32, drawing, {640, 360}, threads), painted);
            }
        }
    }
}

// A painter already clipped to part of the image keeps its clip: nothing is set outside it.
TEST(GraphDirectPixels, CallersClipIsKept) {
    GraphModel m;
    buildDirectScene(m);
    QImage a(640, 360, QImage::Format_RGB32), b(640, 360, QImage::Format_RGB888);
    for (QImage* image : {&a, &b}) {
        image->fill(Qt::magenta);
        QPainter p(image);
        p.setClipRect(QRect(100, 50, 300, 200));
        renderContent(p, m, image->rect());
    }
    EXPECT_EQ(a, b.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(a.pixel(50, 20), QColor(Qt::magenta).rgb());
}

} // namespace
} // namespace vk::graph
