// The Control panel against the current-family simulator: the whole Options command 33 over
// loopback TCP (the panel filled from the record the simulator holds, a range change heard by
// it), and a sample of commits over a socat pty pair.
#include "control_fixture.h"
#include "instrument/instrument_globals.h"
#include "platform/link/resource_manager.h"
#include "platform/link/serial_ports.h"
#include "shell/options/control_command.h"
#include "sim/instrument_harness.h"

#include <fstream>

using namespace vk;
using namespace vk::instrument;
namespace cp = vk::control::cp;
using Lines = std::vector<std::string>;

namespace {

// Drives the Control panel against a simulated instrument that answers over a real link and
// records the commands it hears. `writeSettings` puts a settings record in a file, the simulator
// loads it, and opening the panel reads it back through the link into the controls. The tests then
// commit changes and compare what the simulator heard after a count taken just before. The TCP
// test connects through the Options command, while the serial test opens the session and fills the
// instrument state by hand before it opens the panel.
class ControlSim : public vk::testing::ControlTest {
protected:
    // The simulator's settings record: channel 1 at 20 mV, channel 2 at 50 mV, 2 ms, source CH2.
    std::string writeSettings() {
        // The panel shows a range one above the number in the record, so the 5 written here reads
        // back as 6; the time base 19 and the source 1 come back unchanged.
        vk::testing::FullRecord r = vk::testing::FullRecord::plain();
        r.u16(222, 5);
        r.u16(10, 19);
        r.u16(860, 1);
        const auto file = folder_.path() / "settings.bin";
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the simulator is given its path.
        std::ofstream(file, std::ios::binary) << r.bytes;
        return file.string();
    }
    vk::testing::TempFolder folder_;
};

TEST_F(ControlSim, ConnectAndControlOverTcp) {
    vk::testing::InstrumentSim sim({"--tcp", "--idn", "DRL2672,V3.10,SIM", "--settings", writeSettings()});
    ASSERT_TRUE(sim.ready()) << sim.errors();
    rm_->setPassThrough(true);
    auto& g = instrumentGlobals();
    g.IdRessource = kInterfaceEthernet;
    g.ressource[kInterfaceEthernet] = "TCPIP0::127.0.0.1::" + std::to_string(sim.port()) + "::SOCKET";
    shell::options::CmdOptionsControl();
    ASSERT_NE(panel(), 0) << sim.errors();
    EXPECT_TRUE(ui::isPanelVisible(panel()));
    EXPECT_NE(ui::panelTitle(panel()).find("DRL2672"), std::string::npos);
    // Filled for the model and from what the simulator holds.
    EXPECT_EQ(ui::intValue(panel(), cp::range(0)), 4);
    EXPECT_EQ(ui::intValue(panel(), cp::range(1)), 6);
    EXPECT_EQ(ui::intValue(panel(), cp::TimeBase), 19);
    EXPECT_EQ(ui::intValue(panel(), cp::TriggerSource), 1);
    EXPECT_TRUE(ui::isDimmed(panel(), cp::range(2)));
    EXPECT_EQ(ui::label(panel(), cp::RunStop), "RUN");
    const std::size_t before = sim.heard().size();
    commit(cp::range(0), 7);
    const auto heard = sim.heardAtLeast(before + 2);
    // Must stop the test on a short list: the iterator built from `before` below would otherwise
    // run past the end.
    ASSERT_GE(heard.size(), before + 2);
    EXPECT_EQ(Lines(heard.begin() + static_cast<std::ptrdiff_t>(before), heard.end()),
              (Lines{"0 *IDN?", "0 :VOLT1:RANG:PTP 1.6"}));
}

TEST_F(ControlSim, CommitsOverASerialLink) {
    if (!vk::testing::SocatPair::available()) GTEST_SKIP() << "socat is not installed";
    vk::clock::SystemClock realClock;
    // Declared after `realClock`, so it is destroyed first and never refers to a dead clock.
    vk::clock::ScopedClock useRealClock(realClock);
    vk::testing::SocatPair pair;
    ASSERT_TRUE(pair.ok());
    // Port 962 is mapped to the program's end of the pair, so opening `ASRL962` below reaches the
    // simulator at the other end.
    vk::link::ScopedSerialPortOverride port(962, pair.programEnd());
    vk::testing::InstrumentSim sim(
        {"--serial", pair.peerEnd(), "--peer", pair.programEnd(), "--settings", writeSettings()});
    ASSERT_TRUE(sim.ready()) << sim.errors();
    auto& g = instrumentGlobals();
    vk::link::ResourceManager rm;
    ASSERT_GE(rm.open("ASRL962", g.session), 0);
    g.session->setBaudRate(115200);
    g.ouverture = 1;
    g.IdRessource = kInterfaceRs232;
    auto& s = g.SetUp;
    s.FamilyCode = kFamilyCurrent;
    s.modelNumber = model::k9676;
    s.channelMask = 3;
    s.firmwareVersion = 3.1;
    s.positionUnitsPerDivision = 22;
    g.tables = currentFamilyTables(TimeBasePatch::None);
    ASSERT_EQ(open(), 0) << sim.errors();
    EXPECT_EQ(ui::intValue(panel(), cp::range(1)), 6);
    const std::size_t before = sim.heard().size();
    commit(cp::coupling(1), 0);
    commit(cp::TriggerSlope, 1);
    press(cp::RunStop);
    // Three actions make six lines, since each sends the link check `*IDN?` and then its command.
    // The number before each line is the baud rate, 0 over TCP.
    const auto heard = sim.heardAtLeast(before + 6);
    EXPECT_EQ(Lines(heard.begin() + static_cast<std::ptrdiff_t>(std::min(before, heard.size())), heard.end()),
              (Lines{"115200 *IDN?", "115200 :INP2:COUP AC", "115200 *IDN?", "115200 :TRIG:SLOP POS",
                     "115200 *IDN?", "115200 :TRIG:RUN:STAT 0"}));
}

} // namespace
