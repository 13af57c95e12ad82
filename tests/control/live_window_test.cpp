// The real-time window without a loop: frames drawn with afterglow, XY and maps; the marker and
// trigger numbers; full screen; the Control panel's close.
#include "control/live/live_geometry.h"
#include "control/live/live_ids.h"
#include "control/live/live_state.h"
#include "control/live/live_view.h"
#include "instrument/instrument_globals.h"
#include "instrument/model_band.h"
#include "platform/graph/graph_model.h"
#include "platform/link/fake_session.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/ui.h"
#include "shell/state/program_state.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vk;
using namespace vk::control::live;
namespace ins = vk::instrument;
namespace il = vk::instrument::live;

namespace {

class LiveWindow : public ::testing::Test {
protected:
    std::shared_ptr<link::FakeDevice> device = std::make_shared<link::FakeDevice>();

    void SetUp() override {
        shell::resetProgramState();
        ui::registerGraphControl();
        shell::shellState().directory = VKDORAN_SOURCE_DIR "/resources";
        auto& g = ins::instrumentGlobals();
        g.IdRessource = ins::kInterfaceUsb;
        g.session = link::makeFakeSession(device);
        device->answer("\rDEV:MOD?\r", "SCOP\n");
        device->answer("CALC:TRAN:FREQ?\r", "0\n");
        auto& s = g.SetUp;
        s.FamilyCode = ins::kFamilyCurrent;
        s.modelNumber = ins::model::k9676;
        s.channelCount = 2;
        s.channelMask = 3;
        s.channelOn = {1, 1, 0, 0};
        s.voltsPerDivision = {1, 1, 1, 1};
        s.positionUnitsPerDivision = 25;
        s.timePerDivision = 1e-3;
        s.recordLength = 2500;
        s.channelColours = {0xFFFF00, 0x00FF00, 0x0000FF, 0xFF00FF};
        s.pavonaIV = 1; // no offset queries
    }
    void TearDown() override { shell::resetProgramState(); }

    // The window open, its loop stopped so that only the test's frames are drawn.
    graph::GraphModel& open() {
        EXPECT_TRUE(startLiveView(0));
        liveState().loop->stop();
        liveState().loop->takeFrame();
        ui::processEvents();
        return *ui::graphModel(liveState().panel, rt::Graph);
    }

    static il::LiveFrame frame(int channels, std::int32_t base) {
        il::LiveFrame f;
        for (int c = 0; c < channels; ++c) {
            f.carried[std::size_t(c)] = true;
            f.codes[std::size_t(c)].assign(2500, base + c);
        }
        return f;
    }
};

} // namespace

TEST_F(LiveWindow, AfterglowKeepsEightShadedPlotsPerChannel) {
    auto& g = open();
    auto& s = ins::instrumentGlobals().SetUp;
    s.afterglow = 1;
    for (int i = 0; i < 10; ++i)
        applyFrame(frame(2, 0x70000 + i));
    EXPECT_EQ(g.plots().size(), 16u);
    const auto& st = liveState();
    const int slot = st.afterglowSlot;
    for (std::size_t c = 0; c < 2; ++c) {
        const auto* newest = g.plot(st.HandleVoie[c][std::size_t(slot)]);
        ASSERT_NE(newest, nullptr);
        EXPECT_EQ(newest->fillColour, graph::Colour(s.channelColours[c]));
        EXPECT_EQ(newest->y.values.front(), 0x70000 + 9 + int(c));
        const auto* older = g.plot(st.HandleVoie[c][std::size_t((slot + 7) % 8)]);
        ASSERT_NE(older, nullptr);
        EXPECT_EQ(older->fillColour, st.CoulDegrad[c][1]);
    }
    // Channel 2 switched off: its afterglow goes at once.
    s.channelOn[1] = 0;
    applyFrame(frame(1, 0x70000));
    EXPECT_EQ(g.plots().size(), 8u);
    // All channels off: nothing is left.
    s.channelOn[0] = 0;
    applyFrame(il::LiveFrame{});
    EXPECT_TRUE(g.plots().empty());
}

TEST_F(LiveWindow, XYPolygonReplacesItsSlot) {
    auto& g = open();
    auto& s = ins::instrumentGlobals().SetUp;
    s.xyOn = 1;
    s.xChannel = 0;
    s.yChannel = 1;
    applyFrame(frame(2, 0x70000));
    applyFrame(frame(2, 0x72000));
    ASSERT_EQ(g.plots().size(), 1u);
    const auto& p = g.plots().front();
    EXPECT_EQ(p.kind, graph::PlotKind::Polygon);
    EXPECT_EQ(p.x.values.front(), 0x72000);
    EXPECT_EQ(p.y.values.front(), 0x72001);
    EXPECT_EQ(p.fillColour, liveState().CoulDegrad[4][0]);
}

TEST_F(LiveWindow, MapsAreDrawnWithTheGridOverThem) {
    auto& g = open();
    applyFrame(frame(2, 0x70000));
    il::LiveFrame map;
    map.map = true;
    map.mapCells.assign(il::kMapBytes, 3);
    applyFrame(map);
    ASSERT_EQ(g.plots().size(), 2u); // the map and the grid polyline
    const auto& m = g.plots()[0].intensity;
    EXPECT_EQ(m.columns, 250);
    EXPECT_EQ(m.rows, 176);
    EXPECT_EQ(m.xGain, 10);        // 250 columns across the 2500 points of this line
    EXPECT_EQ(m.yOffset, 0xA0000); // DRL models over VISA: first row at the top
    EXPECT_EQ(m.yGain, -1489);
    EXPECT_EQ(g.plots()[1].x.values.size(), 34u);
}

TEST_F(LiveWindow, AnAccumulationMapIsDrawnOnlyWhileTheModeIsOnAndNeverPilesUp) {
    auto& g = open();
    auto& s = ins::instrumentGlobals().SetUp;
    s.liveGrid = 1;
    auto withMap = [](std::int32_t base) {
        auto f = frame(2, base);
        f.accumulationCells.assign(il::kAccumulationBytes, 3);
        return f;
    };
    auto count = [&](graph::PlotKind kind) {
        return std::count_if(g.plots().begin(), g.plots().end(),
                             [&](const auto& p) { return p.kind == kind; });
    };
    // On: each frame's map (with its grid) replaces the last one, under the two traces.
    s.accumulationMode = 1;
    for (int i = 0; i < 3; ++i)
        applyFrame(withMap(0x70000 + i));
    EXPECT_EQ(count(graph::PlotKind::Intensity), 1);
    EXPECT_EQ(g.plots().size(), 4u); // the map, its grid and the two traces
    // A frame without a map takes it away, grid and all.
    applyFrame(frame(2, 0x70000));
    EXPECT_EQ(count(graph::PlotKind::Intensity), 0);
    EXPECT_EQ(g.plots().size(), 2u);
    // Off: a map that comes with a frame is not drawn.
    applyFrame(withMap(0x70000));
    s.accumulationMode = 0;
    applyFrame(withMap(0x70000));
    EXPECT_EQ(count(graph::PlotKind::Intensity), 0);
    EXPECT_EQ(g.plots().size(), 2u);
}

TEST_F(LiveWindow, FullScreenTwiceReturnsAndControlPanelCloseStopsTheView) {
    auto& sh = shell::shellState();
    const int main = ui::loadPanel(0, sh.directory / "vkdoran.uir", shell::panel_number::MainPanel);
    sh.FenPrinc[shell::panel_number::MainPanel] = main;
    ui::setPanelRect(main, {20, 20, 700, 900});
    open();
    const int panel = liveState().panel;
    const auto before = ui::panelRect(panel);
    TR_PleinEcran(panel);
    EXPECT_EQ(ui::panelRect(panel), (ui::Rect{132, 3, 700 - 164, 900 - 6}));
    TR_PleinEcran(panel);
    EXPECT_EQ(ui::panelRect(panel), before);

    const int control = ui::loadPanel(0, shell::shellState().directory / "vkdoran.uir", 15);
    AjustControl(control, int(ui::Event::Close), nullptr, 0, 0);
    EXPECT_FALSE(liveViewRunning());
    EXPECT_FALSE(ui::isPanel(control));
    EXPECT_FALSE(ui::isPanel(panel));
    const auto writes = device->writes();
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[writes.size() - 2], "TRAC:LIM 0,2499,1\r");
    EXPECT_EQ(writes.back(), "*CLS\r");
}

TEST_F(LiveWindow, DisplayColoursReachTheRunningViewButNotAHandheldsGraph) {
    auto& g = open();
    liveDeltaCursors();
    liveColour(8, 0x123456);
    liveColour(5, 0x202020);
    liveColour(6, 0x00AA00);
    EXPECT_EQ(g.gridColour(), graph::Colour(0x123456));
    EXPECT_EQ(g.backgroundColour(), graph::Colour(0x202020));
    EXPECT_EQ(g.cursor(2).colour, graph::Colour(0x00AA00));
    EXPECT_EQ(ui::textColour(liveState().panel, rt::ReadoutX1), 0x00AA00);
    EXPECT_EQ(ui::textColour(liveState().panel, rt::FirstChannelTitle + 4 + 1), 0x00AA00);

    ins::instrumentGlobals().SetUp.quillaven = 1;
    liveColour(8, 0x654321);
    EXPECT_EQ(g.gridColour(), graph::Colour(0x123456));
    stopLiveView(0);
    liveColour(6, 0x0000AA); // stopped: nothing to change, nothing fails
}

// The pixels of the live graph in one colour, counted over the graph control's area.
static int pixelsOf(int panel, int colour) {
    const ui::Rect r = ui::controlRect(panel, rt::Graph);
    const QImage image = ui::panelWidget(panel)->grab().toImage();
    const QColor want(static_cast<QRgb>(colour));
    int n = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.top + r.height, image.height()); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.left + r.width, image.width()); ++x)
            n += image.pixelColor(x, y) == want;
    return n;
}

TEST_F(LiveWindow, ADrlsLiveViewShowsTheGridInColour8OnBackground5) {
    auto& s = ins::instrumentGlobals().SetUp;
    s.pavonaIV = 0; // a DRL: display colours, offsets asked first
    for (int c = 1; c <= 2; ++c)
        device->answer(":VOLT" + std::to_string(c) + ":RANG:OFFS?\r", "0\n");
    auto& colours = shell::shellState().color;
    colours[5] = 0xC0C0C0; // the configuration's defaults
    colours[8] = 0x808080;
    auto& g = open();
    EXPECT_EQ(s.liveGrid, 1);
    const int panel = liveState().panel;
    ui::setPanelSize(panel, 400, 600);
    AjustTrace(panel, int(ui::Event::PanelSize), nullptr, 0, 0);
    EXPECT_EQ(g.backgroundColour(), graph::Colour(0xC0C0C0));
    EXPECT_EQ(g.gridColour(), graph::Colour(0x808080));
    // Nine inner vertical and seven horizontal lines across a plot some 300 by 500 pixels.
    const int grid = pixelsOf(panel, 0x808080);
    EXPECT_GT(grid, 9 * 250 + 7 * 450) << "background pixels: " << pixelsOf(panel, 0xC0C0C0);
    // Traces drawn over it leave the grid around them.
    applyFrame(frame(2, 0x70000));
    ui::processEvents();
    EXPECT_GT(pixelsOf(panel, 0x808080), grid / 2);
    // The Display command's grid switch takes it away and back.
    liveGrid();
    EXPECT_EQ(s.liveGrid, 0);
    EXPECT_EQ(pixelsOf(panel, 0x808080), 0);
    liveGrid();
    EXPECT_EQ(s.liveGrid, 1);
    EXPECT_GT(pixelsOf(panel, 0x808080), grid / 2);
}

TEST(LiveGeometry, MarkersAndTrigger) {
    ins::InstrumentState s;
    s.voltsPerDivision = {2, 2, 2, 2};
    s.offset = {0.5, 0, 0, 0};
    s.timePerDivision = 1e-9;
    s.modelNumber = ins::model::k9676;
    s.firmwareVersion = 2.9;
    // A ground marker dropped at the middle: 0 V.
    EXPECT_DOUBLE_EQ(*offsetFromGroundDrop(8 + 191, 400, 2), 0.0);
    EXPECT_FALSE(offsetFromGroundDrop(10, 20, 2)); // a graph too small to measure
    // Channel source: level and delay; 1 ns per division keeps its digits.
    auto t = triggerChange(s, {50, 0x88000}, 500);
    EXPECT_EQ(t.command, "\rTRIG:LEV 1.500000;DEL -1.000000e-09\r");
    s.firmwareVersion = 3.0;
    EXPECT_EQ(triggerChange(s, {50, 0x88000}, 500).command,
              "\rTRIG:LEV 1.500000;:SWE:OFFS:TIME -1.000000e-09\r");
    // LINE or EXT: the delay only; the cursor follows channel 1's level and offset.
    s.triggerSource = 4;
    s.triggerLevel[0] = 1.5;
    t = triggerChange(s, {0, 0x90000}, 500);
    EXPECT_FALSE(t.level);
    EXPECT_EQ(t.command, "\rSWE:OFFS:TIME 0.000000e+00\r");
    EXPECT_EQ(triggerPoint(s, 500).y, double(0x80000 + 0x8000)); // (1.5 + 0.5) / 2 = one division
    // Coinciding cursors: no frequency.
    EXPECT_EQ(readouts(s, {100, 0x80000}, {100, 0x80000}, 500).invDx, "1/dX = -");
}
