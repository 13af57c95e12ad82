// The older families' drivers against the family simulators (tests/sim/older_families.py) over a
// socat pty pair: trace fetches and setup round trips, and the KT7833 faults (wrong length, bad
// checksum, silence, a refused reply ending in an XOFF, an XOFF from a busy instrument).
#include "files/older/older_traces.h"
#include "instrument/driver_status.h"
#include "instrument/kt5833/dvkt5833.h"
#include "instrument/kt6333/dvkt6333.h"
#include "instrument/kt7833/dvkt7833.h"
#include "instrument/kt7833/kt7833_exchange.h"
#include "instrument/kt7833/register_frame.h"
#include "instrument/kt7833/register_map.h"
#include "instrument_fixture.h"
#include "platform/link/resource_manager.h"
#include "platform/link/serial_ports.h"
#include "sim/instrument_harness.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

using namespace vk::instrument;

namespace {
constexpr int kPort = 962;
constexpr int kPoints = 500;

// Sample i of the simulator's trace number k.
int patternSample(int i, int k) {
    return 1 + (7 * i + k) % 250;
}

// A frame as the simulator logs what it heard at 9600 baud (control bytes as \xNN).
std::string heardFrame(const std::string& frame) {
    std::string line = "9600 ";
    for (const unsigned char c : frame) {
        if (c >= 32 && c <= 126) {
            line += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            line += hex;
        }
    }
    return line;
}

class OlderSimTest : public vk::testing::InstrumentTest {
protected:
    void start(std::vector<std::string> options) {
        if (!vk::testing::SocatPair::available()) GTEST_SKIP() << "socat is not installed";
        pair_ = std::make_unique<vk::testing::SocatPair>();
        ASSERT_TRUE(pair_->ok());
        port_ = std::make_unique<vk::link::ScopedSerialPortOverride>(kPort, pair_->programEnd());
        options.insert(options.begin(), {"--serial", pair_->peerEnd(), "--peer", pair_->programEnd(),
                                         "--baud", "9600", "--points", std::to_string(kPoints)});
        sim_ = std::make_unique<vk::testing::InstrumentSim>(options);
        ASSERT_TRUE(sim_->ready()) << sim_->errors();
        ASSERT_EQ(vk::link::openResource("ASRL" + std::to_string(kPort), session_), vk::link::kSuccess);
    }

    std::unique_ptr<vk::testing::SocatPair> pair_;
    std::unique_ptr<vk::link::ScopedSerialPortOverride> port_;
    std::unique_ptr<vk::testing::InstrumentSim> sim_;
    std::unique_ptr<vk::link::Session> session_;
    vk::testing::TempFolder folder_;
};
} // namespace

TEST_F(OlderSimTest, KT7833TraceFetchAndSetupRoundTrip) {
    start({"--family", "kt7833"});
    session_->setTermChar(kt7833::kReplyEnd);
    const auto file = folder_.path() / "ch2.dat";
    ASSERT_EQ(dvKT7833_channelToFile(*session_, file, 1), vk::link::kSuccess) << sim_->errors();
    const auto decoded = vk::files::dvKT7833_FileToGraph(file);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.trace.descriptor.pointCount, kPoints);
    // CH2: range 6 and probe x10 give volts index 9 (1 V per division); position 200.
    EXPECT_DOUBLE_EQ(decoded.trace.descriptor.unitsPerDivision, 1.0);
    EXPECT_EQ(decoded.trace.descriptor.position, 112);
    const auto& samples = std::get<vk::files::Int16Samples>(decoded.trace.samples);
    for (int i = 0; i < kPoints; ++i)
        ASSERT_EQ(samples[i], patternSample(i, 2) - 127) << i;

    std::vector<std::uint8_t> first(200), second(200);
    ASSERT_EQ(dvKT7833_readWriteSetup(*session_, 1, first), vk::link::kSuccess);
    ASSERT_EQ(dvKT7833_timeBase(*session_, 3), vk::link::kSuccess);
    ASSERT_EQ(dvKT7833_readWriteSetup(*session_, 1, second), vk::link::kSuccess);
    EXPECT_EQ(second[22], 3);
    EXPECT_EQ(first[22], 12);
    ASSERT_EQ(dvKT7833_readWriteSetup(*session_, 0, std::span(first).subspan(11)), vk::link::kSuccess);
    ASSERT_EQ(dvKT7833_readWriteSetup(*session_, 1, second), vk::link::kSuccess);
    EXPECT_EQ(first, second);
}

TEST_F(OlderSimTest, KT7833StoredMemory) {
    start({"--family", "kt7833"});
    session_->setTermChar(kt7833::kReplyEnd);
    const auto file = folder_.path() / "mem7.dat";
    ASSERT_EQ(dvKT7833_channelToFile(*session_, file, 9), vk::link::kSuccess);
    const auto decoded = vk::files::dvKT7833_FileToGraph(file);
    ASSERT_TRUE(decoded.ok());
    // Settings words 0 3 0 9 150 1: volts index 3 + 3 x 1 (0.1 V per division), position 150.
    EXPECT_DOUBLE_EQ(decoded.trace.descriptor.unitsPerDivision, 0.1);
    EXPECT_EQ(decoded.trace.descriptor.position, 312 - 150);
    EXPECT_EQ(std::get<vk::files::Int16Samples>(decoded.trace.samples)[1], patternSample(1, 17) - 127);
}

TEST_F(OlderSimTest, KT7833RepliesOfTheWrongLengthEndInATimeOut) {
    start({"--family", "kt7833", "--fault", "wrong-length"});
    session_->setTermChar(kt7833::kReplyEnd);
    int value = 0;
    EXPECT_EQ(kt7833::readRegister(*session_, 21, kt7833::Pace::BackToBack, value), vk::link::kErrorTimeout);
    EXPECT_EQ(sim_->heardAtLeast(kt7833::kMaxTries).size(), static_cast<std::size_t>(kt7833::kMaxTries));
}

TEST_F(OlderSimTest, KT7833BadChecksumIsAskedAgain) {
    start({"--family", "kt7833", "--fault", "bad-checksum"});
    session_->setTermChar(kt7833::kReplyEnd);
    int value = 0;
    EXPECT_EQ(kt7833::readRegister(*session_, 21, kt7833::Pace::BackToBack, value), vk::link::kSuccess);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(sim_->heardAtLeast(2).size(), 2u);
}

TEST_F(OlderSimTest, KT7833RefusedReplyEndingInAnXoffLeavesTheOutputRunning) {
    // The line runs with XON/XOFF: the garbage's last flow-control byte, an XOFF, stops our output
    // until the drain after the refusal resumes it.
    start({"--family", "kt7833", "--fault", "garbage-xoff"});
    session_->setTermChar(kt7833::kReplyEnd);
    session_->setFlowControl(vk::link::FlowControl::XonXoff);
    const auto file = folder_.path() / "ch1.dat";
    EXPECT_EQ(dvKT7833_channelToFile(*session_, file, 0), driver_status::kReplyNotUnderstood)
        << sim_->errors();
    EXPECT_FALSE(std::filesystem::exists(file));
    // The next operations reach the instrument: the time base written is read back.
    ASSERT_EQ(dvKT7833_timeBase(*session_, 3), vk::link::kSuccess);
    int value = 0;
    ASSERT_EQ(kt7833::readRegister(*session_, 21, kt7833::Pace::BackToBack, value), vk::link::kSuccess);
    EXPECT_EQ(value, 3);
}

TEST_F(OlderSimTest, KT7833XoffAfterAGoodReplyHoldsTheNextRequestsUntilTheXon) {
    // The instrument, busy, sends XOFF 0.1 s after its reply to the CH1 range read and XON 2 s
    // after it. The input discarded before each request must not release our output: every later
    // request reaches the instrument only after its XON. The driver's own waits are real here
    // (0.5 s before each request), so that the XOFF comes before the next request's discard.
    vk::clock::SystemClock realTime;
    vk::clock::ScopedClock useRealTime(realTime);
    start({"--family", "kt7833", "--fault", "busy-xoff"});
    session_->setTermChar(kt7833::kReplyEnd);
    session_->setFlowControl(vk::link::FlowControl::XonXoff);
    session_->setTimeout(5000); // the held request waits about 1.5 s; room to spare on a loaded machine
    const auto file = folder_.path() / "ch1.dat";
    ASSERT_EQ(dvKT7833_channelToFile(*session_, file, 0), vk::link::kSuccess) << sim_->errors();
    namespace reg = kt7833::reg;
    const std::vector<std::string> expected{
        heardFrame(kt7833::readRequest(reg::kRangeRead)),
        "9600 sent XOFF",
        "9600 sent XON",
        heardFrame(kt7833::readRequest(reg::kProbeCh1)),
        heardFrame(kt7833::readRequest(reg::kTraceFunction)),
        heardFrame(kt7833::readRequest(reg::kPositionRead)),
        heardFrame(kt7833::readRequest(reg::kTimeBase)),
        heardFrame(kt7833::writeRequest(reg::kTransfer, 1)),
    };
    EXPECT_EQ(sim_->heardAtLeast(expected.size()), expected);
    const auto decoded = vk::files::dvKT7833_FileToGraph(file);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.trace.descriptor.pointCount, kPoints);
}

TEST_F(OlderSimTest, KT7833SilenceTimesOut) {
    start({"--family", "kt7833", "--fault", "silence"});
    session_->setTermChar(kt7833::kReplyEnd);
    session_->setTimeout(200);
    std::vector<std::uint8_t> buffer(200);
    EXPECT_EQ(dvKT7833_readWriteSetup(*session_, 1, buffer), vk::link::kErrorTimeout);
}

TEST_F(OlderSimTest, KT5833SetupRoundTripAndTraces) {
    start({"--family", "kt5833", "--idn", "KT5833A,V1.0,SIM"});
    auto& g = instrumentGlobals();
    g.SetUp.FamilyCode = 'A';
    g.Setup = 57;
    std::vector<std::uint8_t> buffer(150);
    // The status check after the save reads its own reply, not the learn string's terminator.
    ASSERT_EQ(dvKT5833_readWriteSetup(*session_, 1, buffer), vk::link::kSuccess) << sim_->errors();
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 16), "KT5833A,V1.0,SIM");
    EXPECT_EQ(buffer[16], '#');
    EXPECT_EQ(dvKT5833_readWriteSetup(*session_, 0, std::span(buffer).subspan(16)), vk::link::kSuccess);
    const auto heard = sim_->heardAtLeast(5);
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard[3].substr(0, 15), "9600 :SYST:SET ");

    const auto file = folder_.path() / "ch2.adf";
    ASSERT_EQ(dvKT5833_channelToFile(*session_, file, "CH2"), vk::link::kSuccess);
    const auto decoded = vk::files::dvKT5833_FileToGraph(file);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.trace.descriptor.pointCount, kPoints);
    EXPECT_EQ(std::get<vk::files::Int16Samples>(decoded.trace.samples)[3], patternSample(3, 1) - 125);

    KT5833Trace t;
    ASSERT_EQ(dvKT5833_readTrace(*session_, 2, t), vk::link::kSuccess);
    ASSERT_EQ(t.pointCount, kPoints);
    EXPECT_EQ(t.samples[10], patternSample(10, 2) - 125);
    EXPECT_EQ(t.position, 150);
    EXPECT_EQ(session_->attributes().serialEndIn, vk::link::SerialEndIn::TermChar);
}

TEST_F(OlderSimTest, KT6333TransfersThroughTheMemories) {
    start({"--family", "kt6333"});
    const auto pc = folder_.path();
    ASSERT_EQ(dvKT6333_readChToFile(*session_, 1, 0, (pc / "TRACE001.TRC").string(), false),
              vk::link::kSuccess)
        << sim_->errors();
    const std::string trace = vk::testing::readWholeFile(pc / "TRACE001.TRC");
    ASSERT_EQ(trace.size(), 6u + 1054u + kPoints);
    EXPECT_EQ(trace.substr(0, 16), "#41554KT6333_TRC");
    // PC to "M:", "M:" to "K:", "K:" back to the PC.
    ASSERT_EQ(dvKT6333_fileTransfer(*session_, (pc / "TRACE001.TRC").string(), 0, false, 1, pc),
              vk::link::kSuccess);
    ASSERT_EQ(dvKT6333_fileTransfer(*session_, "TRACE001.TRC", 1, false, 2, pc), vk::link::kSuccess);
    std::filesystem::path written;
    ASSERT_EQ(dvKT6333_fileTransfer(*session_, "TRACE001.TRC", 2, false, 0, pc, &written),
              vk::link::kSuccess);
    EXPECT_EQ(vk::testing::readWholeFile(written), trace);
    EXPECT_EQ(dvKT6333_fileTransfer(*session_, "TRACE001.TRC", 1, false, 2, pc), driver_status::kFileExists);

    ASSERT_EQ(dvKT6333_saveSetup(*session_, 1, 0, (pc / "SETUP001.CFG").string(), false), vk::link::kSuccess);
    ASSERT_EQ(dvKT6333_saveSetup(*session_, 0, 0, (pc / "SETUP001.CFG").string(), false), vk::link::kSuccess);
    EXPECT_EQ(session_->attributes().timeoutMs, 4000);
}
