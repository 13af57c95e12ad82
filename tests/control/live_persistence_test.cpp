// The Control panel's persistence switch while the live view runs, against the simulator over TCP
// and over a pty, both ways: after the commit nothing read in the mode left is read or drawn, the
// next reads are those of the new mode, and no map stays under the traces once persistence is off.
// The same for the accumulation mode of an instrument whose frames come by UDP: no map is asked
// once the instrument is told the mode is off, and none is drawn.
#include "control/live/live_ids.h"
#include "control/live/live_state.h"
#include "control/live/live_view.h"
#include "control_fixture.h"
#include "instrument/identification.h"
#include "instrument/instrument_globals.h"
#include "platform/graph/graph_model.h"
#include "platform/link/resource_manager.h"
#include "platform/link/serial_ports.h"
#include "platform/ui/graph_control.h"
#include "shell/state/shell_state.h"
#include "sim/instrument_harness.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>

namespace live_persistence_test {

using namespace vk;
using namespace vk::instrument;
namespace cp = vk::control::cp;
namespace lv = vk::control::live;

bool waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        ui::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// The plots of a kind on the live graph.
int plotsOf(graph::PlotKind kind) {
    const auto* g = ui::graphModel(lv::liveState().panel, lv::rt::Graph);
    if (!g) return 0;
    const auto handles = g->plotHandles();
    return int(std::count_if(handles.begin(), handles.end(), [&](graph::PlotHandle h) {
        const auto* plot = g->plot(h);
        return plot && plot->kind == kind;
    }));
}

// The live reads ("TRAC? INT<n>", "TRAC:BITMAP?") the simulator heard after the command.
std::vector<std::string> liveReadsAfter(const std::vector<std::string>& heard, const std::string& command) {
    std::vector<std::string> reads;
    const auto at = std::find_if(heard.begin(), heard.end(),
                                 [&](const std::string& line) { return line.ends_with(" " + command); });
    for (auto it = at; it != heard.end(); ++it) {
        const auto text = it->substr(it->find(' ') + 1);
        if (text.starts_with("TRAC? INT") || text == "TRAC:BITMAP?") reads.push_back(text);
    }
    return reads;
}

// The requests of the UDP live view ("/tracesScope", "/cumul") the simulator heard after the command.
std::vector<std::string> udpRequestsAfter(const std::vector<std::string>& heard, const std::string& command) {
    std::vector<std::string> requests;
    const auto at = std::find_if(heard.begin(), heard.end(),
                                 [&](const std::string& line) { return line.ends_with(" " + command); });
    for (auto it = at; it != heard.end(); ++it)
        if (const auto p = it->find(" UDP /"); p != std::string::npos) requests.push_back(it->substr(p + 5));
    return requests;
}

// Waits that take real time, a fifth of what is asked: the live loop goes on meanwhile.
class ShortRealWaits final : public clock::Clock {
public:
    std::chrono::milliseconds now() const override { return real_.now(); }
    void sleep(clock::Duration d) override { real_.sleep(d / 5); }
    std::int64_t wallSeconds() const override { return real_.wallSeconds(); }

private:
    clock::SystemClock real_;
};

class LivePersistence : public vk::testing::ControlTest {
protected:
    LivePersistence() {
        ui::registerGraphControl();
        ui::registerCallback("AjustTrace", [](int p, int, ui::Event e, int d1, int d2) {
            return lv::AjustTrace(p, int(e), nullptr, d1, d2);
        });
        ui::registerCallback("Reglage", [](int p, int c, ui::Event e, int d1, int d2) {
            return lv::Reglage(p, c, int(e), nullptr, d1, d2);
        });
        shell::shellState().directory = VKDORAN_SOURCE_DIR "/resources";
    }

    // The simulator's settings record: every channel on, persistence off.
    std::string settingsFile() {
        const auto file = folder_.path() / "settings.bin";
        std::ofstream(file, std::ios::binary) << vk::testing::FullRecord::plain().bytes;
        return file.string();
    }

    // A two-channel instrument of the current family with persistence on its panel, on the open
    // session, the panel open.
    void openPanel(int interface) {
        auto& g = instrumentGlobals();
        g.ouverture = 1;
        g.IdRessource = interface;
        auto& s = g.SetUp;
        s.FamilyCode = kFamilyCurrent;
        s.modelNumber = model::k9676;
        s.channelCount = 2;
        s.channelMask = 3;
        s.firmwareVersion = 3.1;
        s.positionUnitsPerDivision = 22;
        s.recordLength = 2500;
        s.identificationText = "DRL2672";
        s.middleGeneration = 1;
        g.tables = currentFamilyTables(TimeBasePatch::None);
        ASSERT_EQ(open(), 0);
    }

    // Commits `value` on the persistence ring as the user would and waits until `frames` more frames
    // are drawn: whether `wrong` held once any of them was drawn (nothing when they never came).
    std::optional<bool> commitAndWatch(int value, std::uint64_t frames, const std::function<bool()>& wrong) {
        const auto& st = lv::liveState();
        const auto drawn = st.framesDrawn;
        commit(cp::Persistence, value);
        bool seen = false;
        if (!waitFor([&] {
                seen = seen || wrong();
                return st.framesDrawn >= drawn + frames;
            }))
            return std::nullopt;
        return seen;
    }

    // Persistence switched on, then off, while the live view runs.
    void switchBothWays(const vk::testing::InstrumentSim& sim) {
        press(cp::LiveView);
        ASSERT_TRUE(lv::liveViewRunning()) << sim.errors();
        const auto& st = lv::liveState();
        ASSERT_TRUE(waitFor([&] { return st.framesDrawn >= 2; }));
        ASSERT_GT(plotsOf(graph::PlotKind::Polygon), 0);

        const auto tracesDrawn = commitAndWatch(1, 2, [] { return plotsOf(graph::PlotKind::Polygon) > 0; });
        ASSERT_EQ(instrumentGlobals().SetUp.persistenceOn, 1);
        ASSERT_TRUE(tracesDrawn.has_value());
        EXPECT_FALSE(*tracesDrawn) << "traces drawn after persistence was switched on";
        EXPECT_EQ(plotsOf(graph::PlotKind::Intensity), 1);
        auto reads = liveReadsAfter(sim.heard(), ":DISP:PERS 1");
        ASSERT_FALSE(reads.empty());
        EXPECT_EQ(reads, std::vector<std::string>(reads.size(), "TRAC:BITMAP?"));

        const auto mapDrawn = commitAndWatch(0, 2, [] { return plotsOf(graph::PlotKind::Intensity) > 0; });
        ASSERT_EQ(instrumentGlobals().SetUp.persistenceOn, 0);
        ASSERT_TRUE(mapDrawn.has_value());
        EXPECT_FALSE(*mapDrawn) << "a map drawn after persistence was switched off";
        EXPECT_EQ(plotsOf(graph::PlotKind::Intensity), 0) << "a map left under the traces";
        EXPECT_GT(plotsOf(graph::PlotKind::Polygon), 0);
        reads = liveReadsAfter(sim.heard(), ":DISP:PERS 0");
        ASSERT_FALSE(reads.empty());
        EXPECT_TRUE(std::all_of(reads.begin(), reads.end(), [](const std::string& r) {
            return r.starts_with("TRAC? INT");
        })) << reads.front();

        press(cp::LiveView);
        EXPECT_FALSE(lv::liveViewRunning());
    }

    // A model 4636 with firmware 4.10 (upper line, frames by UDP) on the simulator's TCP port over
    // Ethernet, the panel open; its settings put the accumulation mode on.
    void openUpperLinePanel(const vk::testing::InstrumentSim& sim) {
        auto& g = instrumentGlobals();
        g.ressource[kInterfaceEthernet] = "TCPIP0::127.0.0.1::" + std::to_string(sim.port()) + "::SOCKET";
        ASSERT_GE(link::openResource(g.ressource[kInterfaceEthernet], g.session), 0);
        g.ouverture = 1;
        g.IdRessource = kInterfaceEthernet;
        auto& s = g.SetUp;
        s.identificationText = "KORVAL,2581683,0,4.10";
        const auto id = identify(s.identificationText);
        ASSERT_TRUE(id.upperLine);
        s.FamilyCode = kFamilyCurrent;
        applyIdentification(id, s, g.tables);
        s.networkFramesAvailable = 1;
        s.positionUnitsPerDivision = 22;
        s.recordLength = 2500;
        lv::liveState().udpPort = sim.outputPort("UDP");
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(s.accumulationMode, 1);
    }

    vk::testing::TempFolder folder_;
};

TEST_F(LivePersistence, AccumulationSwitchedBothWaysOverUdp) {
    vk::testing::InstrumentSim sim(
        {"--tcp", "--udp", "--live", "--live-mask", "9", "--settings", settingsFile()});
    ASSERT_TRUE(sim.ready()) << sim.errors();
    openUpperLinePanel(sim);
    ShortRealWaits waits;
    clock::ScopedClock useWaits(waits);
    press(cp::LiveView);
    ASSERT_TRUE(lv::liveViewRunning()) << sim.errors();
    const auto& st = lv::liveState();
    ASSERT_TRUE(waitFor([&] { return st.framesDrawn >= 2; }));
    ASSERT_EQ(plotsOf(graph::PlotKind::Intensity), 1);

    // Off: from the commit on no map is asked, none is drawn, and the one drawn is gone.
    const auto mapDrawn = commitAndWatch(0, 3, [] { return plotsOf(graph::PlotKind::Intensity) > 0; });
    ASSERT_EQ(instrumentGlobals().SetUp.accumulationMode, 0);
    ASSERT_TRUE(mapDrawn.has_value());
    EXPECT_FALSE(*mapDrawn) << "an accumulation map drawn after the mode was switched off";
    EXPECT_GT(plotsOf(graph::PlotKind::Polygon), 0);
    auto requests = udpRequestsAfter(sim.heard(), "DISP:TRAC:MODE NORM");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/cumul"), 0)
        << "a map asked once the mode was off";

    // On: every frame drawn after the commit has its map under the traces.
    const auto tracesWithoutMap = commitAndWatch(1, 3, [] {
        return plotsOf(graph::PlotKind::Polygon) > 0 && plotsOf(graph::PlotKind::Intensity) != 1;
    });
    ASSERT_EQ(instrumentGlobals().SetUp.accumulationMode, 1);
    ASSERT_TRUE(tracesWithoutMap.has_value());
    EXPECT_FALSE(*tracesWithoutMap) << "traces drawn without the map after the mode was switched on";
    requests = udpRequestsAfter(sim.heard(), "DISP:TRAC:MODE ACC");
    EXPECT_GE(std::count(requests.begin(), requests.end(), "/cumul"), 3);

    press(cp::LiveView);
    EXPECT_FALSE(lv::liveViewRunning());
}

TEST_F(LivePersistence, SwitchedBothWaysOverTcp) {
    vk::testing::InstrumentSim sim({"--tcp", "--live", "--live-mask", "3", "--settings", settingsFile()});
    ASSERT_TRUE(sim.ready()) << sim.errors();
    link::ResourceManager rm;
    ASSERT_GE(
        rm.open("TCPIP0::127.0.0.1::" + std::to_string(sim.port()) + "::SOCKET", instrumentGlobals().session),
        0);
    openPanel(kInterfaceUsb);
    switchBothWays(sim);
}

TEST_F(LivePersistence, SwitchedBothWaysOverASerialLink) {
    if (!vk::testing::SocatPair::available()) GTEST_SKIP() << "socat is not installed";
    vk::testing::SocatPair pair;
    ASSERT_TRUE(pair.ok());
    link::ScopedSerialPortOverride port(962, pair.programEnd());
    // Replies end in "\r\n": a line read ends on its line feed with nothing left behind.
    vk::testing::InstrumentSim sim({"--serial", pair.peerEnd(), "--peer", pair.programEnd(), "--reply-end",
                                    "\\r\\n", "--live", "--live-mask", "3", "--settings", settingsFile()});
    ASSERT_TRUE(sim.ready()) << sim.errors();
    link::ResourceManager rm;
    ASSERT_GE(rm.open("ASRL962", instrumentGlobals().session), 0);
    instrumentGlobals().session->setBaudRate(115200);
    openPanel(kInterfaceRs232);
    switchBothWays(sim);
}

} // namespace live_persistence_test
