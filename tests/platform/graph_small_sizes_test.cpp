// A graph sized smaller than the room its labels, names and insets take draws only inside its
// image, at any size from 0 x 0 up: whatever has no room is left out. The graph holds content of
// every kind, so that every way of drawing (pixels set straight into the image, or the painter)
// is tried.
#include "platform/graph/direct_traces.h"
#include "platform/graph/graph_model.h"
#include "platform/graph/graph_renderer.h"
#include "platform/graph/graph_view.h"
#include "platform/graph/image_target.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace vk::graph {
namespace {

// What surrounds the graph's target in the image it is drawn into.
constexpr QRgb kAroundColour = 0xFFFF00FF;
constexpr int kAround = 40; // pixels of image on every side of the target

// Labels and names on both axes, insets, the grid, thin traces set straight into the image,
// thick, dashed and scatter traces drawn by the painter, a filled polygon, an intensity map, a
// line, a point, a text, three cursors and a marker.
void buildCrowdedGraph(GraphModel& m) {
    m.setBackgroundColour(0x000020);
    m.setFrameColour(0xC0C0C0);
    m.setPlotInsets(7, 11);
    m.setLabelsVisible(AxisId::X, true);
    m.setLabelsVisible(AxisId::Y, true);
    m.setAxisName(AxisId::X, "Time (ms)");
    m.setAxisName(AxisId::Y, "Volts");
    m.setDivisions(AxisId::X, 0);
    m.setDivisions(AxisId::Y, 0);
    m.setGridVisible(AxisId::X, true);
    m.setGridVisible(AxisId::Y, true);
    m.setAxisRange(AxisId::X, 0, 1000);
    m.setAxisRange(AxisId::Y, -100, 100);

    std::vector<double> wave(2001);
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = 90 * std::sin(0.01 * double(i));
    m.plotWaveform(wave, 0, 0.5, TraceStyle{0xFFFF00});
    m.plotWaveform(wave, 0, 0.5, TraceStyle{0x00FFFF, PlotStyle::Line, LineStyle::Dash, 3});
    m.plotXY(std::vector<double>{-50, 200, 500, 800, 1100}, std::vector<double>{-120, 80, -80, 60, 130},
             TraceStyle{0xFF8000});
    m.plotXY(std::vector<double>{100, 300, 600}, std::vector<double>{10, 20, 30},
             TraceStyle{0x00FF00, PlotStyle::Scatter, LineStyle::Solid, 1, PointStyle::SolidSquare});
    m.plotPolygon(std::vector<double>{100, 900, 700, 200}, std::vector<double>{-90, -60, 90, 50}, 0x8080FF,
                  0x404080);

    IntensityMap map;
    map.columns = 4;
    map.rows = 3;
    map.cells = {0, 1, 2, 3, 3, 2, 1, 0, 9, 9, 9, 9};
    map.xOffset = 300;
    map.xGain = 100;
    map.yOffset = -40;
    map.yGain = 40;
    map.palette = {0x200000, 0x400000, 0x600000, 0x800000};
    map.aboveColour = 0xFFFFFF;
    m.plotIntensity(map);

    m.plotLine(0, -100, 1000, 100, 0xFF0000);
    m.plotPoint(500, 0, PointStyle::SolidDiamond, 0x00FF80);
    TextStyle text;
    text.colour = 0xFFFFFF;
    text.background = 0x202020;
    m.plotText(20, 40, "Channel 1", text);

    m.setCursorCount(3);
    m.setCursorPosition(1, 250, 25);
    m.setCursorCrossHair(2, CrossHair::Vertical);
    m.setCursorPosition(2, 750, -50);
    m.setCursorCrossHair(3, CrossHair::Horizontal);
    m.setCursorPointStyle(3, PointStyle::EmptyCircle);
    m.setCursorPosition(3, 999, 99);
    Marker marker;
    marker.left = 4;
    marker.top = 30;
    marker.text = "T";
    marker.colour = 0xFF0000;
    m.setMarker(1, marker);
}

struct Size {
    int width, height;
};

// Sizes of 0 and 1, just under, at and just over the room the labels, names and insets take, in
// both directions and across, and the sizes first seen drawn outside their image.
std::vector<Size> sizesAroundTheMargins(const GraphModel& m) {
    const QRect roomy(0, 0, 1000, 1000);
    const PlotArea a = plotAreaFor(m, roomy, QApplication::font());
    const int across = roomy.width() - a.width, down = roomy.height() - a.height;
    const int widths[] = {0, 1, across - 1, across, across + 1, 500};
    const int heights[] = {0, 1, down - 1, down, down + 1, 300};
    std::vector<Size> out{{500, 5}, {10, 10}, {1, 300}};
    for (int w : widths)
        for (int h : heights)
            out.push_back({w, h});
    return out;
}

// Content and overlay drawn into target, placed in a larger image: nothing may change outside it.
int pixelsChangedAround(const GraphModel& m, Size size, QImage::Format format) {
    QImage image(size.width + 2 * kAround, size.height + 2 * kAround, format);
    image.fill(QColor::fromRgba(kAroundColour));
    const QRect target(kAround, kAround, size.width, size.height);
    {
        QPainter p(&image);
        renderContent(p, m, target);
        renderOverlay(p, m, target);
    }
    const QImage seen = image.convertToFormat(QImage::Format_ARGB32);
    int changed = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            if (!target.contains(x, y) && seen.pixel(x, y) != kAroundColour) ++changed;
    return changed;
}

// Content and overlay drawn into an image of exactly the target's size whose pixels sit between
// guard bytes: a write past either end of the image changes them.
bool guardBytesKept(const GraphModel& m, Size size) {
    if (size.width <= 0 || size.height <= 0) return true; // no such image
    constexpr std::uint8_t kGuard = 0xA5;
    const std::size_t guard = 64 * 1024;
    const qsizetype stride = qsizetype(size.width) * 4;
    std::vector<std::uint8_t> buffer(guard + std::size_t(stride) * std::size_t(size.height) + guard, kGuard);
    {
        QImage image(buffer.data() + guard, size.width, size.height, stride,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        QPainter p(&image);
        renderContent(p, m, image.rect());
        renderOverlay(p, m, image.rect());
    }
    for (std::size_t i = 0; i < guard; ++i)
        if (buffer[i] != kGuard || buffer[buffer.size() - 1 - i] != kGuard) return false;
    return true;
}

TEST(GraphSmallSizes, DrawnOnlyInsideItsImageAtAnySize) {
    GraphModel m;
    buildCrowdedGraph(m);
    GraphView view;
    buildCrowdedGraph(view.model());
    for (const Size& s : sizesAroundTheMargins(m)) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        // Pixels set straight into a 32-bit image, and the painter's own drawing.
        EXPECT_EQ(pixelsChangedAround(m, s, QImage::Format_ARGB32_Premultiplied), 0);
        EXPECT_EQ(pixelsChangedAround(m, s, QImage::Format_RGB888), 0);
        EXPECT_TRUE(guardBytesKept(m, s));
        // The widget as the user sizes it (its image cannot be smaller than one pixel).
        view.resize(s.width, s.height);
        const QImage shown = view.toImage();
        EXPECT_EQ(shown.size(), QSize(std::max(1, s.width), std::max(1, s.height)));
    }
}

// The writers that set pixels straight into an image cut what they set to the image, wherever the
// rectangle or plot area they are given lies: an image whose rows are padded, between guard
// bytes, keeps its padding and guards.
TEST(GraphSmallSizes, DirectWritersCutToTheImage) {
    constexpr std::uint8_t kGuard = 0x5A;
    constexpr int kWidth = 20, kHeight = 10, kPadding = 16;
    const qsizetype stride = kWidth * 4 + kPadding;
    const std::size_t guard = 8192; // room for every write the rectangles below could make
    std::vector<std::uint8_t> buffer(guard + std::size_t(stride) * kHeight + guard, kGuard);
    QImage image(buffer.data() + guard, kWidth, kHeight, stride, QImage::Format_ARGB32_Premultiplied);
    const auto untouched = [&] {
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            const std::size_t at = i - guard;
            const bool pixel =
                i >= guard && at < std::size_t(stride) * kHeight && qsizetype(at % stride) < kWidth * 4;
            if (!pixel && buffer[i] != kGuard) return false;
        }
        return true;
    };

    fillRectDirect(image, QRect(-30, -20, 100, 60), 0x00FF00);
    EXPECT_TRUE(untouched());
    EXPECT_EQ(image.pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(kWidth - 1, kHeight - 1), 0xFF00FF00u);

    GraphModel m;
    m.setAxisRange(AxisId::X, 0, 100);
    m.setAxisRange(AxisId::Y, 0, 100);
    m.plotXY(std::vector<double>{0, 100, 100, 0, 0, 100}, std::vector<double>{0, 100, 0, 100, 0, 0},
             TraceStyle{0xFF0000});
    const Plot* trace = &m.plots().front();
    // Plot areas reaching past every side of the image, and one beside it.
    for (const PlotArea& area : {PlotArea{-15, -12, 60, 40}, PlotArea{5, 3, 40, 30}, PlotArea{25, 0, 30, 10}})
        for (int threads : {1, 3}) {
            SCOPED_TRACE(testing::Message() << area.left << "," << area.top << " " << area.width << " x "
                                            << area.height << ", threads " << threads);
            drawDirectThinTraces(std::span<const Plot* const>(&trace, 1), m.viewport(area), true, image,
                                 threads);
            EXPECT_TRUE(untouched());
        }
}

} // namespace
} // namespace vk::graph
