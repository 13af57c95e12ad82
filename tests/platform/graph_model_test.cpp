// GraphModel without any widget: plots and handles, snapping, cursors across zooms, intensity
// palettes, autoscale, divisions and deferred redrawing.
#include "platform/graph/axis_scale.h"
#include "platform/graph/graph_model.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace vk::graph {
namespace {

std::vector<double> constant(std::size_t n, double v) {
    return std::vector<double>(n, v);
}

TEST(GraphModel, PlotHandlesAndReadBack) {
    GraphModel m;
    const std::vector<std::int16_t> samples{-3, 0, 7, 32767};
    const PlotHandle a = m.plotY(samples);
    const PlotHandle b = m.plotLine(0, 0, 1, 1, 0xFF0000);
    const PlotHandle c = m.plotText(1, 2, "text");
    EXPECT_GT(a, 0);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(m.plotHandles(), (std::vector<PlotHandle>{a, b, c}));

    // Values come back in the type they were plotted in.
    ASSERT_NE(m.plot(a), nullptr);
    EXPECT_EQ(m.plot(a)->y.type, DataType::Int16);
    EXPECT_EQ(m.plot(a)->y.values, (std::vector<double>{-3, 0, 7, 32767}));

    EXPECT_TRUE(m.deletePlot(b));
    EXPECT_FALSE(m.deletePlot(b));
    EXPECT_FALSE(m.deletePlot(kNoPlot));
    EXPECT_EQ(m.plotHandles(), (std::vector<PlotHandle>{a, c}));
    // Handles are not reused.
    EXPECT_GT(m.plotLine(0, 0, 1, 1, 0), c);
    m.deleteAllPlots();
    EXPECT_TRUE(m.plotHandles().empty());
    EXPECT_EQ(m.plot(a), nullptr);
    EXPECT_FALSE(m.setPlotColour(a, 0x00FF00));
}

// Axes 0..1000 by 0..10 on a 1001 x 301 plot area: one X unit is 1 pixel, one Y unit 30 pixels.
GraphModel snapScene() {
    GraphModel m;
    m.setPlotAreaSize(1001, 301);
    m.setAxisRange(AxisId::X, 0, 1000);
    m.setAxisRange(AxisId::Y, 0, 10);
    m.setCursorCount(1);
    m.setCursorMode(1, CursorMode::SnapToPoint);
    return m;
}

TEST(GraphModel, SnappingPicksTheNearestPointOfTheRightPlot) {
    GraphModel m = snapScene();
    std::vector<double> low = constant(1001, 2.0), high = constant(1001, 8.0);
    high[400] = 7.0;
    const PlotHandle lowPlot = m.plotY(low);
    const PlotHandle highPlot = m.plotY(high);

    m.setCursorPosition(1, 400.2, 6.9);
    EXPECT_EQ(m.cursorIndex(1).plot, highPlot);
    EXPECT_EQ(m.cursorIndex(1).point, 400);
    EXPECT_DOUBLE_EQ(m.cursorPosition(1).x, 400);
    EXPECT_DOUBLE_EQ(m.cursorPosition(1).y, 7.0);

    m.setCursorPosition(1, 612.6, 3.0);
    EXPECT_EQ(m.cursorIndex(1).plot, lowPlot);
    EXPECT_EQ(m.cursorIndex(1).point, 613);

    // Past the end of the trace: its last point.
    m.setCursorPosition(1, 5000, 2.1);
    EXPECT_EQ(m.cursorIndex(1).plot, lowPlot);
    EXPECT_EQ(m.cursorIndex(1).point, 1000);
}

TEST(GraphModel, SnappingMeasuresInScreenPixels) {
    GraphModel m = snapScene();
    // From (100, 5): A is 3 Y units away (90 pixels), B 60 X units away (60 pixels).
    const double ax[1] = {100}, ay[1] = {8}, bx[1] = {160}, by[1] = {5};
    m.plotXY(std::span<const double>(ax), std::span<const double>(ay));
    const PlotHandle b = m.plotXY(std::span<const double>(bx), std::span<const double>(by));
    m.setCursorPosition(1, 100, 5);
    EXPECT_EQ(m.cursorIndex(1).plot, b);
    EXPECT_EQ(m.cursorIndex(1).point, 0);
}

TEST(GraphModel, SnappingSkipsLinesTextsAndMaps) {
    GraphModel m = snapScene();
    const PlotHandle trace = m.plotY(constant(1001, 9.0));
    m.plotLine(0, 5, 1000, 5, 0);
    m.plotText(500, 5, "text");
    IntensityMap map;
    map.columns = map.rows = 2;
    map.xOffset = 500;
    map.yOffset = 5;
    m.plotIntensity(map);
    m.setCursorPosition(1, 500, 5);
    EXPECT_EQ(m.cursorIndex(1).plot, trace);
    EXPECT_EQ(m.cursorIndex(1).point, 500);
}

TEST(GraphModel, CursorOnNoPoint) {
    GraphModel m = snapScene();
    m.setCursorPosition(1, 300, 4); // nothing to snap to: stays where it was put
    EXPECT_EQ(m.cursorIndex(1).plot, -1);
    EXPECT_EQ(m.cursorIndex(1).point, -1);
    EXPECT_DOUBLE_EQ(m.cursorPosition(1).x, 300);

    const PlotHandle a = m.plotY(constant(1001, 4.0));
    const PlotHandle b = m.plotY(constant(1001, 6.0));
    m.setCursorPosition(1, 300, 4.5);
    EXPECT_EQ(m.cursorIndex(1).plot, a);
    // Deleting the plot under the cursor moves it to the nearest point left.
    m.deletePlot(a);
    EXPECT_EQ(m.cursorIndex(1).plot, b);
    EXPECT_EQ(m.cursorIndex(1).point, 300);
    m.deleteAllPlots();
    EXPECT_EQ(m.cursorIndex(1).plot, -1);
    EXPECT_EQ(m.cursorIndex(1).point, -1);

    // A free cursor is never on a point.
    m.plotY(constant(1001, 4.0));
    m.setCursorMode(1, CursorMode::Free);
    m.setCursorPosition(1, 10, 4);
    EXPECT_EQ(m.cursorIndex(1).plot, -1);
    // Switching to snap mode attaches it at once.
    m.setCursorMode(1, CursorMode::SnapToPoint);
    EXPECT_EQ(m.cursorIndex(1).point, 10);
}

TEST(GraphModel, SetCursorIndexPutsTheCursorOnThatPoint) {
    GraphModel m = snapScene();
    const PlotHandle h = m.plotWaveform(std::vector<double>{1, 2, 3}, 100, 50);
    EXPECT_TRUE(m.setCursorIndex(1, h, 2));
    EXPECT_DOUBLE_EQ(m.cursorPosition(1).x, 200);
    EXPECT_DOUBLE_EQ(m.cursorPosition(1).y, 3);
    EXPECT_EQ(m.cursorIndex(1).point, 2);
    EXPECT_FALSE(m.setCursorIndex(1, h, 3));
    EXPECT_FALSE(m.setCursorIndex(2, h, 0)); // only one cursor
}

TEST(GraphModel, CursorsSurviveZoomScrollAndResize) {
    GraphModel m = snapScene();
    m.plotY(constant(100000, 5.0));
    m.setCursorCount(3);
    m.setCursorPosition(1, 250.4, 5);
    m.setCursorPosition(2, 200, 7.5);
    m.setCursorPosition(3, 800, 2.5);
    ASSERT_EQ(m.cursorIndex(1).point, 250);

    // Zoom out to 0.01 (100000 samples on the screen), scroll, resize the plot area.
    m.setAxisRange(AxisId::X, 0, 100000);
    m.setAxisRange(AxisId::X, 40000, 50000);
    m.setPlotAreaSize(640, 200);
    m.setAxisRange(AxisId::Y, -100, 100);

    EXPECT_DOUBLE_EQ(m.cursorPosition(1).x, 250);
    EXPECT_EQ(m.cursorIndex(1).point, 250);
    EXPECT_DOUBLE_EQ(m.cursorPosition(2).x, 200);
    EXPECT_DOUBLE_EQ(m.cursorPosition(2).y, 7.5);
    EXPECT_DOUBLE_EQ(m.cursorPosition(3).x, 800);
    EXPECT_DOUBLE_EQ(m.cursorPosition(3).y, 2.5);

    // Going down to one cursor and back up keeps cursor 1; cursors 2 and 3 come back new,
    // so the program keeps their places itself when it switches them off.
    m.setCursorCount(1);
    m.setCursorCount(3);
    EXPECT_EQ(m.cursorIndex(1).point, 250);
    EXPECT_DOUBLE_EQ(m.cursorPosition(2).x, 45000);
    EXPECT_DOUBLE_EQ(m.cursorPosition(2).y, 0);
    EXPECT_EQ(m.cursor(2).mode, CursorMode::Free);
    EXPECT_EQ(m.cursorCount(), 3);
    m.setCursorCount(7);
    EXPECT_EQ(m.cursorCount(), kMaxCursors);
}

TEST(GraphModel, IntensityMapsIndexThePalette) {
    std::vector<Colour> palette(kPersistencePaletteSize);
    for (unsigned i = 0; i < palette.size(); ++i)
        palette[i] = (i << 16) | ((255 - i) << 8) | 0x40;
    IntensityMap map;
    map.columns = 4;
    map.rows = 2;
    map.cells = {0, 5, 251, 252, 255, 16, 100, 3};
    map.palette = palette;
    map.aboveColour = 0xC0C0C0;
    GraphModel m;
    const PlotHandle h = m.plotIntensity(map);
    struct Case {
        int column, row;
        Colour colour;
    };
    const Case cases[] = {{0, 0, 0x00FF40}, {1, 0, 0x05FA40}, {2, 0, 0xFB0440}, {3, 0, 0xC0C0C0},
                          {0, 1, 0xC0C0C0}, {1, 1, 0x10EF40}, {2, 1, 0x649B40}, {3, 1, 0x03FC40}};
    for (const Case& c : cases)
        EXPECT_EQ(m.intensityColour(h, c.column, c.row), c.colour) << c.column << "," << c.row;
    EXPECT_FALSE(m.intensityColour(h, 4, 0).has_value());
    EXPECT_FALSE(m.intensityColour(h, 0, -1).has_value());

    // The accumulation map uses the first 16 colours: code 16 is already out of range.
    map.palette.resize(16);
    const PlotHandle h16 = m.plotIntensity(map);
    EXPECT_EQ(m.intensityColour(h16, 1, 1), 0xC0C0C0u);
    EXPECT_EQ(m.intensityColour(h16, 3, 1), 0x03FC40u);

    // A map shorter than its size is padded with code 0, never read past its end.
    map.cells.resize(3);
    const PlotHandle shortMap = m.plotIntensity(map);
    EXPECT_EQ(m.plot(shortMap)->intensity.cells.size(), 8u);
    EXPECT_EQ(m.intensityColour(shortMap, 3, 1), 0x00FF40u);
}

TEST(GraphModel, AutoscaleFollowsTheData) {
    GraphModel m;
    m.setAutoscale(AxisId::X, true);
    m.setAutoscale(AxisId::Y, true);
    m.plotWaveform(std::vector<double>{3, -2, 5, std::nan("")}, 10, 0.5);
    m.plotText(1000, 1000, "ignored");
    EXPECT_DOUBLE_EQ(m.axisRange(AxisId::X).min, 10);
    EXPECT_DOUBLE_EQ(m.axisRange(AxisId::X).max, 11.5);
    EXPECT_DOUBLE_EQ(m.axisRange(AxisId::Y).min, -2);
    EXPECT_DOUBLE_EQ(m.axisRange(AxisId::Y).max, 5);

    // A logarithmic axis starts at the first positive frequency, not at 0.
    GraphModel fft;
    fft.setAutoscale(AxisId::X, true);
    fft.setLogarithmic(AxisId::X, true);
    fft.plotWaveform(std::vector<double>{1, 2, 3, 4}, 0, 0.25);
    EXPECT_DOUBLE_EQ(fft.axisRange(AxisId::X).min, 0.25);
    EXPECT_DOUBLE_EQ(fft.axisRange(AxisId::X).max, 0.75);

    // Manual scaling turns autoscale off.
    m.setAxisRange(AxisId::Y, -100, 100);
    EXPECT_FALSE(m.axis(AxisId::Y).autoscale);
    EXPECT_DOUBLE_EQ(m.axisRange(AxisId::Y).max, 100);
}

TEST(AxisScale, DivisionValues) {
    struct Case {
        double min, max;
        int divisions;
        bool log;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {0, 1000, 10, false, {100, 200, 300, 400, 500, 600, 700, 800, 900}},
        {-125, 125, 10, false, {-100, -75, -50, -25, 0, 25, 50, 75, 100}},
        {25, 225, 8, false, {50, 75, 100, 125, 150, 175, 200}},
        {0, 1, 0, false, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}}, // automatic: 1-2-5 steps
        {-3, 7, 0, false, {-2, -1, 0, 1, 2, 3, 4, 5, 6}},
        {0.5, 5000, 10, true, {1, 10, 100, 1000}}, // decades on a logarithmic axis
    };
    for (const Case& c : cases) {
        Axis a;
        a.divisions = c.divisions;
        a.logarithmic = c.log;
        const std::vector<double> got = divisionValues(a, AxisRange{c.min, c.max}, 10);
        ASSERT_EQ(got.size(), c.expected.size()) << c.min << ".." << c.max;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-9) << c.min << ".." << c.max;
    }
    EXPECT_EQ(axisLabel(-1e-17, AxisRange{-1, 1}), "0");
    EXPECT_EQ(axisLabel(0.25, AxisRange{0, 1}), "0.25");
    EXPECT_EQ(axisLabel(1500000, AxisRange{0, 2e6}), "1.5e+06");
    // Three significant digits of the span, whatever the division: the ends of an FFT's axes.
    EXPECT_EQ(axisLabel(488.28125, AxisRange{0.48828125, 488.28125}), "488");
    EXPECT_EQ(axisLabel(0.1953125, AxisRange{0.1953125, 1.953125}), "0.2");
    EXPECT_EQ(axisLabel(25.53125, AxisRange{-32, 25.53125}), "25.5");
    EXPECT_EQ(axisLabel(-32, AxisRange{-32, 25.53125}), "-32");
    EXPECT_EQ(axisLabel(0.004, AxisRange{0, 500}), "0");
    EXPECT_EQ(axisLabel(0.125, AxisRange{0, 0.25}), "0.125");
    // On a logarithmic axis a value keeps three significant digits, and more where the span
    // needs them.
    EXPECT_EQ(axisLabel(0.1220703125, AxisRange{0.1220703125, 152.34375}, true), "0.122");
    EXPECT_EQ(axisLabel(10, AxisRange{1, 1e6}, true), "10");
    EXPECT_EQ(axisLabel(1e6, AxisRange{1, 1e6}, true), "1e+06");
    EXPECT_EQ(axisLabel(10.02, AxisRange{10.01, 10.09}, true), "10.02");
}

TEST(GraphModel, DeferredRedraw) {
    GraphModel m;
    int content = 0, overlay = 0;
    m.setChangeListener([&](Change c) { ++(c == Change::Content ? content : overlay); });

    m.plotY(constant(10, 1));
    EXPECT_EQ(content, 1);

    {
        DeferredRedraw hold(m);
        m.deleteAllPlots();
        m.plotY(constant(10, 2));
        m.plotIntensity(IntensityMap{});
        m.setGridColour(0x505050);
        EXPECT_EQ(content, 1);
        EXPECT_TRUE(m.refreshPending());
        m.setCursorCount(1); // cursors still show at once
        EXPECT_GE(overlay, 1);
    }
    EXPECT_EQ(content, 2); // one redraw for the whole frame
    EXPECT_FALSE(m.refreshPending());

    // Delayed deletion waits for the next refresh.
    const PlotHandle h = m.plotY(constant(10, 3));
    const int before = content;
    m.deletePlot(h, Redraw::Delayed);
    EXPECT_EQ(content, before);
    m.refresh();
    EXPECT_EQ(content, before + 1);

    // A bracket inside a bracket leaves the redraw to the outer one.
    {
        DeferredRedraw outer(m);
        {
            DeferredRedraw inner(m);
            m.plotY(constant(10, 4));
        }
        EXPECT_EQ(content, before + 1);
    }
    EXPECT_EQ(content, before + 2);
}

} // namespace
} // namespace vk::graph
