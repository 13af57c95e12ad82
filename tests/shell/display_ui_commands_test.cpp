// Display commands on offscreen graph windows: zoom ladder, delta cursors, XY view, full screen,
// grid and persistence graticule, and the Display tab.
#include "display_ui_fixture.h"

#include "shell/display_ui/display_hooks.h"

#include "shell/display/legend.h"
#include "shell/display/readouts.h"

#include <numeric>

namespace vk::testing {
namespace {

namespace d = shell::display;
using graph::AxisId;

constexpr int kGrid = 50, kDelta = 51, kScales = 52, kZoomIn = 55, kZoomOut = 56, kFullScreen = 58, kXY = 60;

std::vector<double> ramp(int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0.0);
    return v;
}

TEST_F(DisplayUiTest, ZoomLadderInAndOutSetsFactorLabelAndScrollBar) {
    const int w = newWindow();
    addTrace(w, 0, volts(0.02, 1e-6), ramp(1000));
    struct Step {
        int id;
        double zoom;
        const char* label;
        int view;
    };
    const Step steps[] = {
        {kZoomIn, 2, "X 2", 500},
        {kZoomIn, 5, "X 5", 200},
        {kZoomIn, 10, "X 10", 100},
        {kZoomIn, 20, "X 20", 50},
        {kZoomIn, 50, "X 50", 20},
        {kZoomIn, 100, "X 100", 10},
        {kZoomIn, 100, "X 100", 10}, // the top of the ladder
        {kZoomOut, 50, "X 50", 20},
        {kZoomOut, 20, "X 20", 50},
        {kZoomOut, 10, "X 10", 100},
        {kZoomOut, 5, "X 5", 200},
        {kZoomOut, 2, "X 2", 500},
        {kZoomOut, 1, "X 1", 1000},
        {kZoomOut, 0.4, "X 0.400000", 2500},
        {kZoomOut, 0.2, "X 0.200000", 5000},
        {kZoomIn, 0.4, "X 0.400000", 2500},
        {kZoomIn, 1, "X 1", 1000},
    };
    for (const Step& s : steps) {
        display(s.id);
        SCOPED_TRACE(s.label);
        EXPECT_DOUBLE_EQ(info(w).zoom, s.zoom);
        ASSERT_NE(info(w).zoomLabel, 0);
        EXPECT_EQ(text(w, info(w).zoomLabel), s.label);
        EXPECT_FALSE(ui::isVisible(panel(w), info(w).zoomLabel)); // no command shows it
        EXPECT_EQ(ui::pageSize(panel(w), scrollBar()), s.view);
        // The scroll bar's callback put the X axis on the view.
        EXPECT_DOUBLE_EQ(graphOf(w).axisRange(AxisId::X).max - graphOf(w).axisRange(AxisId::X).min, s.view);
    }
    // The zoom label sits right of the strip in a trace window.
    EXPECT_EQ(ui::controlRect(panel(w), info(w).zoomLabel).left, d::kStripWidth + 10);
    for (int k = 0; k < 6; ++k)
        display(kZoomOut);
    EXPECT_DOUBLE_EQ(info(w).zoom, 0.01);
    display(kZoomOut); // the bottom of the ladder
    EXPECT_DOUBLE_EQ(info(w).zoom, 0.01);
    EXPECT_EQ(ui::pageSize(panel(w), scrollBar()), 100000);
}

TEST_F(DisplayUiTest, ZoomStopsOrRefusesByWindowKind) {
    const int w = newWindow();
    addTrace(w, 0, volts(0.02, 1e-6), ramp(1000));

    // Recorder at 0.05: one rung in gives 0.1 and a view of 10000 samples.
    info(w).kind = 19;
    info(w).zoom = 0.05;
    display(kZoomIn);
    EXPECT_DOUBLE_EQ(info(w).zoom, 0.1);
    EXPECT_EQ(ui::pageSize(panel(w), scrollBar()), 10000);

    // XY at 1: zooming out does nothing.
    info(w).kind = 1;
    info(w).zoom = 1;
    display(kZoomOut);
    EXPECT_DOUBLE_EQ(info(w).zoom, 1);
    EXPECT_EQ(ui::pageSize(panel(w), scrollBar()), 10000);

    // FFT whose frequency step from the file is zero: zoom factor and scroll bar stay as they are.
    info(w).kind = 20;
    trace(w, 0).descriptor.secondsPerPoint = 0;
    display(kZoomIn);
    EXPECT_DOUBLE_EQ(info(w).zoom, 1);
    EXPECT_EQ(ui::pageSize(panel(w), scrollBar()), 10000);

    // Persistence: nothing.
    info(w).kind = 18;
    display(kZoomIn);
    EXPECT_DOUBLE_EQ(info(w).zoom, 1);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(DisplayUiTest, DeltaCursorsOffAndOnRestoreSavedPositionsScaledByZoom) {
    const int w = newWindow();
    addTrace(w, 0, volts(0.02, 1e-6), ramp(1000));
    graph::GraphModel& g = graphOf(w);
    ASSERT_EQ(g.cursorCount(), 1);
    // The window's run-time controls may hold the numbers of a recorder's navigation controls
    // (8 to 10): they keep their places.
    const int p = panel(w);
    const ui::Rect scroll = ui::controlRect(p, scrollBar());
    const ui::Rect frame = ui::controlRect(p, info(w).stripFrame[0]);
    const ui::Rect heading = ui::controlRect(p, info(w).stripHeading);

    // Never saved: a fifth in from each side, a quarter from the top and the bottom (X 0..1000,
    // Y -100..100).
    display(kDelta);
    ASSERT_EQ(g.cursorCount(), 3);
    EXPECT_DOUBLE_EQ(g.cursorPosition(2).x, 200);
    EXPECT_DOUBLE_EQ(g.cursorPosition(2).y, 50);
    EXPECT_DOUBLE_EQ(g.cursorPosition(3).x, 800);
    EXPECT_DOUBLE_EQ(g.cursorPosition(3).y, -50);
    EXPECT_EQ(g.cursor(2).colour, static_cast<graph::Colour>(kColours[6]));
    EXPECT_EQ(g.cursor(3).colour, static_cast<graph::Colour>(kColours[7]));
    for (int r = d::X1; r < d::ReadoutCount; ++r) {
        const int id = info(w).readoutText[static_cast<std::size_t>(r)];
        ASSERT_NE(id, 0) << r;
        EXPECT_EQ(ui::controlRect(panel(w), id).top, d::coordo[static_cast<std::size_t>(r)]);
    }
    EXPECT_NE(info(w).deltaFrame[0], 0);
    EXPECT_EQ(ui::controlRect(p, scrollBar()), scroll);
    EXPECT_EQ(ui::controlRect(p, info(w).stripFrame[0]), frame);
    EXPECT_EQ(ui::controlRect(p, info(w).stripHeading), heading);
    EXPECT_EQ(ui::textColour(p, info(w).readoutText[d::X1]), kColours[6]);
    EXPECT_EQ(ui::textColour(p, info(w).readoutText[d::Y2]), kColours[7]);

    // Off: the positions and the zoom factor are kept, the delta read-outs go.
    g.setCursorPosition(2, 300, 150);
    g.setCursorPosition(3, 600, 100);
    const int x1Control = info(w).readoutText[d::X1];
    display(kDelta);
    EXPECT_EQ(g.cursorCount(), 1);
    EXPECT_EQ(shell::display::displayState().Curs[0], (d::CursorMemo{300, 600, 150, 100, 1}));
    for (int r = d::X1; r < d::ReadoutCount; ++r)
        EXPECT_EQ(info(w).readoutText[static_cast<std::size_t>(r)], 0) << r;
    EXPECT_EQ(info(w).deltaFrame, (std::array<int, 2>{0, 0}));
    EXPECT_FALSE(ui::isControl(panel(w), x1Control));
    EXPECT_NE(info(w).readoutText[d::X], 0); // cursor 1's stay

    // On again at zoom 5: X scaled by 1 / 5, Y as saved.
    display(kZoomIn);
    display(kZoomIn);
    ASSERT_DOUBLE_EQ(info(w).zoom, 5);
    display(kDelta);
    ASSERT_EQ(g.cursorCount(), 3);
    EXPECT_DOUBLE_EQ(g.cursorPosition(2).x, 60);
    EXPECT_DOUBLE_EQ(g.cursorPosition(2).y, 150);
    EXPECT_DOUBLE_EQ(g.cursorPosition(3).x, 120);
    EXPECT_DOUBLE_EQ(g.cursorPosition(3).y, 100);
}

TEST_F(DisplayUiTest, DeltaCursorsOnAHiddenStripShowItFirstAndStripKeepsThem) {
    const int w = newWindow();
    addTrace(w, 0, volts(0.02, 1e-6), ramp(1000));
    display(kScales);
    ASSERT_EQ(info(w).stripWidth, 0);
    display(kDelta);
    EXPECT_EQ(info(w).stripWidth, d::kStripWidth);
    EXPECT_NE(info(w).readoutText[d::X], 0);
    EXPECT_NE(info(w).readoutText[d::DY], 0);

    // Hiding and showing the strip keeps cursors 2 and 3 where they were.
    graphOf(w).setCursorPosition(2, 321, 111);
    display(kScales);
    EXPECT_EQ(info(w).readoutText[d::DY], 0);
    EXPECT_EQ(graphOf(w).cursorCount(), 3);
    display(kScales);
    EXPECT_NE(info(w).readoutText[d::DY], 0);
    EXPECT_DOUBLE_EQ(graphOf(w).cursorPosition(2).x, 321);
    EXPECT_DOUBLE_EQ(graphOf(w).cursorPosition(2).y, 111);
}

TEST_F(DisplayUiTest, XYViewOpensAWindowOfTheTracesAgainstTheTraceUnderCursorOne) {
    const int w = newWindow();
    const int titre = shell::shellState().titre;
    std::vector<double> a(300), b(200);
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = 100 + double(i % 50);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = 200 - double(i % 30);
    addTrace(w, 0, volts(0.02, 1e-6), a);
    const int xPlot = addTrace(w, 1, volts(0.5, 1e-6), b);
    ASSERT_TRUE(graphOf(w).setCursorIndex(1, xPlot, 10));
    const std::string sourceTitle = ui::panelTitle(panel(w));

    display(kXY);
    ASSERT_TRUE(errors_.empty());
    ASSERT_EQ(shell::shellState().nb_panel, 2);
    const int n = shell::shellState().grafic;
    ASSERT_EQ(n, 1);
    EXPECT_EQ(shell::shellState().titre, titre); // the XY window takes no number
    EXPECT_EQ(info(n).kind, 1);
    EXPECT_EQ(info(n).xySource, 1);
    EXPECT_EQ(ui::panelTitle(panel(n)), sourceTitle + " : XY");
    EXPECT_EQ(ui::itemLabel(shell::shellState().PanelTab[shell::tab_page::Display], 13, n),
              sourceTitle + " : XY");

    graph::GraphModel& g = graphOf(n);
    EXPECT_DOUBLE_EQ(g.axisRange(AxisId::X).min, -125);
    EXPECT_DOUBLE_EQ(g.axisRange(AxisId::X).max, 125);
    EXPECT_DOUBLE_EQ(g.axisRange(AxisId::Y).min, -100);
    EXPECT_DOUBLE_EQ(g.axisRange(AxisId::Y).max, 100);
    double min = 0, max = 0;
    ui::getRange(panel(n), scrollBar(), min, max);
    EXPECT_EQ(max, 250);
    EXPECT_EQ(ui::pageSize(panel(n), scrollBar()), 250);
    EXPECT_EQ(ui::intValue(panel(n), scrollBar()), 0);

    // Slot 0 plotted against slot 1 over the shorter length; slot 1 keeps no plot.
    EXPECT_EQ(trace(n, 1).descriptor.plotHandle, 0);
    EXPECT_EQ(trace(n, 0).descriptor.pointCount, 200);
    EXPECT_DOUBLE_EQ(trace(n, 1).descriptor.gain, 0.5);
    const graph::Plot* p = g.plot(trace(n, 0).descriptor.plotHandle);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, graph::PlotKind::XY);
    ASSERT_EQ(p->pointCount(), 200u);
    for (std::size_t i : {0u, 37u, 199u}) {
        EXPECT_DOUBLE_EQ(p->xAt(i), b[i]);
        EXPECT_DOUBLE_EQ(p->yAt(i), a[i]);
    }
    EXPECT_EQ(p->style.colour, static_cast<graph::Colour>(kColours[0]));
    // The strip names the traces X and Y.
    EXPECT_EQ(text(n, info(n).legendText[1]).substr(0, 3), "X: ");
    EXPECT_EQ(text(n, info(n).legendText[0]).substr(0, 3), "Y: ");
}

TEST_F(DisplayUiTest, XYViewRefusals) {
    const int w = newWindow();
    const int plot = addTrace(w, 0, volts(0.02, 1e-6), ramp(100));

    display(kXY); // cursor 1 on no point
    graphOf(w).setCursorIndex(1, plot, 5);
    display(kXY); // one trace
    info(w).kind = 20;
    display(kXY); // an FFT window
    EXPECT_EQ(errors_, (std::vector<std::string>{"Error n° -114", "Error n° -116", "Error n° -105"}));
    EXPECT_EQ(shell::shellState().nb_panel, 1);
}

TEST_F(DisplayUiTest, FullScreenAndBack) {
    const int w = newWindow();
    const ui::Rect before = ui::panelRect(panel(w));
    const ui::Rect mainRect = ui::panelRect(main_);
    display(kFullScreen);
    EXPECT_EQ(ui::panelRect(panel(w)), (ui::Rect{132, 3, mainRect.height - 164, mainRect.width - 6}));
    EXPECT_EQ(ui::activePanel(), panel(w));
    display(kFullScreen);
    EXPECT_EQ(ui::panelRect(panel(w)), before);

    // With no graph window active the command does nothing (and shows no error).
    shell::shellState().grafic = -1;
    display(kFullScreen);
    EXPECT_EQ(ui::panelRect(panel(w)), before);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(DisplayUiTest, GridTogglesAndNeedsAWindow) {
    const int w = newWindow();
    graph::GraphModel& g = graphOf(w);
    EXPECT_TRUE(g.gridVisible(AxisId::X)); // File New turned it on
    display(kGrid);
    EXPECT_FALSE(g.gridVisible(AxisId::X));
    EXPECT_FALSE(g.gridVisible(AxisId::Y));
    display(kGrid);
    EXPECT_TRUE(g.gridVisible(AxisId::X));
    EXPECT_TRUE(g.gridVisible(AxisId::Y));

    shell::shellState().grafic = -1;
    for (int id : {kGrid, kDelta, kScales, kZoomIn, kXY, 61})
        display(id);
    EXPECT_EQ(errors_, std::vector<std::string>(6, "Error n° -104"));
}

TEST_F(DisplayUiTest, PersistenceGridReplacesGraticuleAndMapWithoutPilingUp) {
    const int w = newWindow();
    graph::GraphModel& g = graphOf(w);
    g.deleteAllPlots();
    info(w).kind = 18;
    graph::IntensityMap map;
    map.columns = 250;
    map.rows = 176;
    map.cells.assign(250 * 176, 7);
    map.cells[0] = 3;
    trace(w, 0).descriptor.plotHandle = g.plotIntensity(map);
    const int firstMap = trace(w, 0).descriptor.plotHandle;
    g.setGridVisible(AxisId::X, true);

    const std::size_t lines = 7 + 9 + 50;
    display(kGrid); // off: the map is plotted again and replaces the old one
    EXPECT_EQ(g.plots().size(), 1u);
    const int secondMap = trace(w, 0).descriptor.plotHandle;
    EXPECT_NE(secondMap, firstMap);
    EXPECT_EQ(g.plot(firstMap), nullptr);
    const graph::Plot* p = g.plot(secondMap);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->intensity.cells[0], 3);
    EXPECT_DOUBLE_EQ(p->intensity.xOffset, 2);
    EXPECT_DOUBLE_EQ(p->intensity.xGain, 4);
    EXPECT_DOUBLE_EQ(p->intensity.yOffset, 100);
    EXPECT_DOUBLE_EQ(p->intensity.yGain, -1.15);
    EXPECT_EQ(p->intensity.palette.size(), 252u);

    display(kGrid); // on: the graticule over the map, in the grid colour
    EXPECT_EQ(g.plots().size(), 1 + lines);
    EXPECT_EQ(g.plots().back().style.colour, static_cast<graph::Colour>(kColours[8]));
    shell::TraceGrille(panel(w)); // drawing it again replaces it
    EXPECT_EQ(g.plots().size(), 1 + lines);
    display(kGrid);
    EXPECT_EQ(g.plots().size(), 1u);
    display(kGrid);
    EXPECT_EQ(g.plots().size(), 1 + lines);
}

TEST_F(DisplayUiTest, DisplayTabHighlightsRunsCommandsAndSelectsWindows) {
    const int first = newWindow();
    const int second = newWindow();
    addTrace(first, 0, volts(0.02, 1e-6), ramp(1000));
    const int tab = shell::shellState().PanelTab[shell::tab_page::Display];
    using ui::Event;

    shell::GestionAffichage2(tab, 5, Event::MousePointerMove, 0, 0);
    EXPECT_EQ(ui::backgroundColour(tab, 5), 0xFFCC00);
    shell::GestionAffichage2(tab, 13, Event::MousePointerMove, 0, 0);
    EXPECT_EQ(ui::backgroundColour(tab, 12), 0xFFCC00);
    shell::GestionAffichage2(tab, 27, Event::MousePointerMove, 0, 0);
    EXPECT_EQ(ui::backgroundColour(tab, 5), ui::kTransparent);
    EXPECT_EQ(ui::backgroundColour(tab, 12), ui::kTransparent);

    // The selector brings the first window forward; the zoom button then zooms it.
    ui::setCurrentIndex(tab, 13, first);
    shell::GestionAffichage2(tab, 13, Event::Commit, 0, 0);
    EXPECT_EQ(shell::shellState().grafic, first);
    shell::GestionAffichage2(tab, 6, Event::LeftClick, 0, 0);
    EXPECT_EQ(ui::backgroundColour(tab, 6), 0xFFCC00);
    shell::GestionAffichage2(tab, 5, Event::LeftClickUp, 0, 0);
    EXPECT_DOUBLE_EQ(info(first).zoom, 2);
    EXPECT_DOUBLE_EQ(info(second).zoom, 1);
    EXPECT_EQ(ui::backgroundColour(tab, 6), ui::kTransparent);
}

TEST_F(DisplayUiTest, DialogsAndTheRealTimeWindowGoThroughTheirHooks) {
    std::vector<std::string> calls;
    shell::display_ui::DisplayHooks h;
    h.colourDialog = [&] { calls.push_back("colours"); };
    h.functionDialog = [&] { calls.push_back("function"); };
    h.liveGrid = [&] { calls.push_back("live grid"); };
    h.liveDeltaCursors = [&] { calls.push_back("live delta"); };
    h.liveFullScreen = [&] { calls.push_back("live full screen"); };
    shell::display_ui::ScopedDisplayHooks use(std::move(h));

    const int w = newWindow();
    const int plot = addTrace(w, 0, volts(0.02, 1e-6), std::vector<double>(100, 125));
    display(61); // cursor 1 on no point
    graphOf(w).setCursorIndex(1, plot, 3);
    display(61);
    info(w).kind = 19;
    display(61); // not on a recorder
    display(53);
    shell::shellState().grafic = -3; // the real-time window
    for (int id : {50, 51, 58, 52, 55, 60})
        display(id);
    EXPECT_EQ(calls, (std::vector<std::string>{"function", "colours", "live grid", "live delta",
                                               "live full screen"}));
    EXPECT_EQ(errors_, (std::vector<std::string>{"Error n° -114", "Error n° -105", "Error n° -104",
                                                 "Error n° -104", "Error n° -104"}));
}

} // namespace
} // namespace vk::testing
