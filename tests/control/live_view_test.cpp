// The live view against the instrument simulator: over a TCP link with VISA frames, over UDP and
// over HTTP, the view starts, draws the simulator's samples, and stops leaving no loop behind;
// dragging the trigger cursor and a ground marker sends the commands the simulator logs; a lost
// simulator stops the view with message 20, one whose replies cannot be read with message 25.
#include "control/live/live_ids.h"
#include "control/live/live_state.h"
#include "control/live/live_view.h"
#include "control/live_view_link.h"
#include "instrument/instrument_globals.h"
#include "instrument/model_band.h"
#include "platform/graph/graph_model.h"
#include "platform/link/resource_manager.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/ui.h"
#include "shell/errors/popup_erreur.h"
#include "shell/state/program_state.h"
#include "shell/state/shell_state.h"
#include "sim/instrument_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace vk;
using namespace vk::control::live;
namespace ins = vk::instrument;

namespace {

// The samples of a drawn trace polygon: even samples out, odd ones back.
std::vector<std::int32_t> samplesOf(const graph::Plot& plot) {
    // The outline is drawn as a closed shape, so the second half of y runs backwards: for four
    // samples y holds s0, s2, s3, s1, and i = 0 takes s0 from the front and s1 from the back. The
    // pairing needs an even count, such as the 2500 used here.
    const auto& y = plot.y.values;
    const std::size_t n = y.size();
    std::vector<std::int32_t> samples(n);
    for (std::size_t i = 0; i < n / 2; ++i) {
        samples[2 * i] = std::int32_t(y[i]);
        samples[2 * i + 1] = std::int32_t(y[n - 1 - i]);
    }
    return samples;
}

// The frames the simulator logged for a channel ("LIVE <kind> ..." lines).
std::vector<std::vector<std::int32_t>> loggedFrames(const vk::testing::InstrumentSim& sim,
                                                    const std::string& kind, int channel) {
    // The frames come back in the order they were logged, so one channel may have several. Log
    // lines of another kind are skipped, and a channel that was not sent gives an empty result.
    std::vector<std::vector<std::int32_t>> frames;
    for (const auto& line : sim.heard()) {
        const auto at = line.find("LIVE " + kind + " ");
        if (at == std::string::npos) continue;
        // Skips "LIVE ", the kind and the space after it: five characters, the kind's length and
        // one more.
        std::string rest = line.substr(at + 6 + kind.size());
        std::string prefix =
            kind == "TRAC" ? std::to_string(channel + 1) + " " : std::to_string(channel) + ":";
        // The two log layouts differ in separator and numbering. TRAC puts each channel on its own
        // line counted from 1 ("1 12,13"), while UDP and HTTP separate channels with semicolons
        // and count from 0 ("0:12,13").
        std::stringstream parts(rest);
        std::string part;
        while (std::getline(parts, part, kind == "TRAC" ? '\n' : ';')) {
            if (!part.starts_with(prefix)) continue;
            std::vector<std::int32_t> codes;
            std::stringstream numbers(part.substr(prefix.size()));
            std::string n;
            while (std::getline(numbers, n, ','))
                codes.push_back(std::stoi(n));
            frames.push_back(codes);
        }
    }
    return frames;
}

// The commands heard once the simulator logged `line` (or after 5 s).
std::vector<std::string> heardWith(const vk::testing::InstrumentSim& sim, const std::string& line) {
    // The simulator logs in its own time, so the log is polled every 10 ms for an exact match of
    // the whole line. On a timeout the last log is still returned, and it is the caller's
    // expectation that fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto heard = sim.heard();
    while (std::find(heard.begin(), heard.end(), line) == heard.end() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        heard = sim.heard();
    }
    return heard;
}

// Waits for a condition that depends on UI events, which are handled here between checks because
// the test body runs no event loop of its own. The condition is asked once more at the end, so it
// must be repeatable, and a change during the last sleep still counts.
bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        ui::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// Shared start and end of the live view tests. Program state is global, so it is reset both before
// and after each test; the tests then connect to a simulator that they own themselves.
class LiveView : public ::testing::Test {
protected:
    void SetUp() override {
        shell::resetProgramState();
        ui::registerGraphControl();
        // The registered callbacks receive a typed event and no user data, while the handlers take
        // an integer and a pointer. The lambdas convert the one and pass null for the other.
        ui::registerCallback("AjustTrace", [](int p, int, ui::Event e, int d1, int d2) {
            return AjustTrace(p, int(e), nullptr, d1, d2);
        });
        ui::registerCallback("Reglage", [](int p, int c, ui::Event e, int d1, int d2) {
            return Reglage(p, c, int(e), nullptr, d1, d2);
        });
        // Set after the reset, as the start of the view looks for its resources from this
        // directory.
        shell::shellState().directory = VKDORAN_SOURCE_DIR "/resources";
    }
    void TearDown() override { shell::resetProgramState(); }

    // A connected two-channel DRL9676 on the simulator's TCP port.
    bool connect(const vk::testing::InstrumentSim& sim, int interface) {
        // The session is a TCP socket whatever interface is passed. The interface only sets
        // IdRessource, which is how the first test gets VISA frames over TCP by naming USB. A
        // failed opening returns before the instrument settings are filled in.
        auto& g = ins::instrumentGlobals();
        g.IdRessource = interface;
        g.ressource[ins::kInterfaceEthernet] =
            "TCPIP0::127.0.0.1::" + std::to_string(sim.port()) + "::SOCKET";
        if (link::openResource(g.ressource[ins::kInterfaceEthernet], g.session) < 0) return false;
        auto& s = g.SetUp;
        s.FamilyCode = ins::kFamilyCurrent;
        s.modelNumber = ins::model::k9676;
        s.channelCount = 2;
        s.channelMask = 3;
        s.channelOn = {1, 1, 0, 0};
        s.voltsPerDivision = {1, 1, 1, 1};
        s.offsetFactor = {1, 1, 1, 1};
        s.positionUnitsPerDivision = 25;
        s.timePerDivision = 1e-3;
        s.recordLength = 2500;
        s.channelColours = {0xFFFF00, 0x00FF00, 0x0000FF, 0xFF00FF};
        s.identificationText = "DRL2672";
        return true;
    }

    // The drawn samples of channel c equal one of the frames the simulator sent.
    void expectDrawnFromSimulator(const vk::testing::InstrumentSim& sim, const std::string& kind) {
        // The assertions in this helper end only the helper, not the test that called it. Slot 0
        // is read because the tests that use it run without afterglow, and both channels must have
        // been drawn.
        auto* g = ui::graphModel(liveState().panel, rt::Graph);
        ASSERT_NE(g, nullptr);
        for (int c = 0; c < 2; ++c) {
            const auto* plot = g->plot(liveState().HandleVoie[std::size_t(c)][0]);
            ASSERT_NE(plot, nullptr) << "channel " << c;
            EXPECT_EQ(plot->kind, graph::PlotKind::Polygon);
            EXPECT_EQ(plot->fillColour,
                      graph::Colour(ins::instrumentGlobals().SetUp.channelColours[std::size_t(c)]));
            const auto drawn = samplesOf(*plot);
            // The simulator may already have logged newer frames than the one on screen, so the
            // drawn samples may match any logged frame and not just the last.
            const auto frames = loggedFrames(sim, kind, c);
            ASSERT_FALSE(frames.empty());
            EXPECT_TRUE(std::find(frames.begin(), frames.end(), drawn) != frames.end()) << "channel " << c;
        }
    }
};

} // namespace

TEST_F(LiveView, VisaFramesOverTcpDrawnAndStoppedWithMarkerCommands) {
    vk::testing::InstrumentSim sim({"--tcp", "--live", "--live-mask", "3"});
    ASSERT_TRUE(sim.ready()) << sim.errors();
    ASSERT_TRUE(connect(sim, ins::kInterfaceUsb));
    ASSERT_TRUE(startLiveView(0));
    // A second frame shows that the loop goes on asking after its first reply.
    ASSERT_TRUE(waitFor([] { return liveState().framesDrawn >= 2; }));
    expectDrawnFromSimulator(sim, "TRAC");
    // The offsets were asked, the frame format set.
    auto heard = sim.heard();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "0 :VOLT1:RANG:OFFS?"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "0 TRAC:LIM 0,2499,5"), heard.end());
    const auto& s = ins::instrumentGlobals().SetUp;
    EXPECT_EQ(s.verticalPosition[1], 5); // 0.2 V x 25 units per division / 1 V

    // The trigger cursor released two divisions up, 50 points in: level and delay sent (an older
    // DRL model, firmware below 3, knows the delay as DEL).
    const int panel = liveState().panel;
    // Codes are centred on 0x80000 with 0x8000 to a division, so 0x90000 is two divisions up.
    // Across, 500 points cover ten divisions, so 50 points are one division, or 1 ms, which gives
    // the delay of -1e-3 s.
    auto* g = ui::graphModel(panel, rt::Graph);
    g->setCursorPosition(1, 50, 0x90000);
    Reglage(panel, rt::Graph, int(ui::Event::Commit), nullptr, 1, 0);
    // Released where it was: nothing more.
    Reglage(panel, rt::Graph, int(ui::Event::Commit), nullptr, 1, 0);
    // Ground marker 1 dropped at the top of the graph (graph 403 high: t = 385).
    ui::raiseControlEvent(panel, rt::FirstGroundMarker, ui::Event::MarkerReleased, 8, 2);
    // The marker's command goes out after the trigger's. Once it is in the log, a second trigger
    // command from the repeated release would be there too, so the count of one below is
    // meaningful.
    heard = heardWith(sim, "0 VOLT1:RANG:OFFS 4.000000");
    const auto trig = std::count(heard.begin(), heard.end(), "0 TRIG:LEV 1.900000;DEL -1.000000e-03");
    EXPECT_EQ(trig, 1);
    EXPECT_NE(std::find(heard.begin(), heard.end(), "0 VOLT1:RANG:OFFS 4.000000"), heard.end());
    EXPECT_DOUBLE_EQ(s.triggerLevel[0], 1.9); // 2 divisions up, less the 0.1 V offset
    // Four divisions up at 25 units each; the same drop sent 4 V at 1 V per division.
    EXPECT_EQ(s.verticalPosition[0], 100);

    // Stopping is checked on both sides: the local state is cleared, and the instrument gets its
    // step of 1 back in place of the 5 used for live frames.
    stopLiveView(0);
    EXPECT_FALSE(liveViewRunning());
    EXPECT_EQ(liveState().panel, 0);
    EXPECT_EQ(s.liveRun, 0);
    heard = heardWith(sim, "0 TRAC:LIM 0,2499,1");
    EXPECT_EQ(heard.back(), "0 TRAC:LIM 0,2499,1");
}

TEST_F(LiveView, UdpFramesIgnoreAStrangerAndHttpFramesDraw) {
    // Both links run in one test, so each pass resets the state itself; the fixture does so only
    // around the whole test. The directory is set again for the same reason, and each pass has its
    // own simulator.
    for (const std::string link : {"udp", "http"}) {
        SCOPED_TRACE(link);
        shell::resetProgramState();
        shell::shellState().directory = VKDORAN_SOURCE_DIR "/resources";
        vk::testing::InstrumentSim sim({"--tcp", "--" + link, "--live", "--live-mask", "3", "--live-fault",
                                        link == "udp" ? "stray" : "none"});
        ASSERT_TRUE(sim.ready()) << sim.errors();
        ASSERT_TRUE(connect(sim, ins::kInterfaceEthernet));
        const auto port = sim.outputPort(link == "udp" ? "UDP" : "HTTP");
        ASSERT_GT(port, 0);
        (link == "udp" ? liveState().udpPort : liveState().httpPort) = port;
        // Selects the frame source on the Ethernet interface: set for UDP, clear for HTTP. The
        // commands use the TCP session in both passes.
        ins::instrumentGlobals().SetUp.networkFramesAvailable = link == "udp";
        ASSERT_TRUE(startLiveView(0));
        ASSERT_TRUE(waitFor([] { return liveState().framesDrawn >= 2; }));
        expectDrawnFromSimulator(sim, link == "udp" ? "UDP" : "HTTP");
        // In the UDP pass the simulator also sends stray frames. They must be neither drawn nor
        // counted as refused, so the count stays at zero there as well.
        EXPECT_EQ(liveState().loop->framesRefused(), 0u);
        if (link == "udp") {
            // The positions came from "/indicScope": (500 - 475) x 22 / 125.
            EXPECT_EQ(ins::instrumentGlobals().SetUp.verticalPosition[0], 4);
        }
        stopLiveView(0);
        EXPECT_FALSE(liveViewRunning());
        // Stopping leaves 1000 here after either link, replacing the 4 that the UDP pass has just
        // checked.
        EXPECT_EQ(ins::instrumentGlobals().SetUp.verticalPosition[0], 1000);
    }
}

TEST_F(LiveView, LostSimulatorStopsTheViewWithMessage20) {
    vk::testing::InstrumentSim sim({"--tcp", "--http", "--live"});
    ASSERT_TRUE(sim.ready()) << sim.errors();
    ASSERT_TRUE(connect(sim, ins::kInterfaceEthernet));
    liveState().httpPort = sim.outputPort("HTTP");
    std::vector<std::string> shown;
    // The hook stands in for the message box, which would otherwise wait for a user, and keeps the
    // titles for comparison.
    shell::errorPopupState().hooks.showMessage = [&shown](const std::string& title, const std::string&) {
        shown.push_back(title);
        return 0;
    };
    ASSERT_TRUE(startLiveView(0));
    // One frame must be drawn first, so that the loss hits a running view and not its start.
    ASSERT_TRUE(waitFor([] { return liveState().framesDrawn >= 1; }));
    sim.stop();
    EXPECT_TRUE(waitFor([] { return !liveViewRunning(); }, std::chrono::seconds(20)));
    // Comparing the whole list also proves that the message is shown once, not again for each
    // failed request. Message 20 appears as -120 in the title.
    EXPECT_EQ(shown, std::vector<std::string>{"Error n° -120"});
}

TEST_F(LiveView, UnreadableRepliesStopTheViewWithMessage25) {
    vk::testing::InstrumentSim sim({"--tcp", "--udp", "--live", "--live-fault", "garbage"});
    ASSERT_TRUE(sim.ready()) << sim.errors();
    ASSERT_TRUE(connect(sim, ins::kInterfaceEthernet));
    liveState().udpPort = sim.outputPort("UDP");
    ins::instrumentGlobals().SetUp.networkFramesAvailable = 1;
    std::vector<std::string> shown;
    shell::errorPopupState().hooks.showMessage = [&shown](const std::string& title, const std::string&) {
        shown.push_back(title);
        return 0;
    };
    // The start itself succeeds, because the replies are judged later, while the loop runs.
    ASSERT_TRUE(startLiveView(0));
    EXPECT_TRUE(waitFor([] { return !liveViewRunning(); }, std::chrono::seconds(20)));
    EXPECT_EQ(shown, std::vector<std::string>{"Error n° -125"});
    // The unreadable replies must not reach the graph, not even before the view stops.
    EXPECT_EQ(liveState().framesDrawn, 0u);
}

TEST_F(LiveView, SeamIsFilled) {
    // No simulator is needed: the test only asks that each listed entry is set, so that an entry
    // left empty shows up here and not when a command first calls it.
    const auto& link = control::liveViewLink();
    EXPECT_TRUE(link.start && link.stop && link.ajustTrace && link.positionTrigger && link.afficheRepere &&
                link.channelChanged && link.xyChanged && link.triggerArrowColour && link.ajustControl &&
                link.valeurCurseurs && link.clearPlots && link.persistenceChanged && link.colourIndexesRead);
}
