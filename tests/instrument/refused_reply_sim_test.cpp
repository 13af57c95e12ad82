// A refused, incomplete or unexpected reply must not reach the next exchange: against the older
// families' simulators (tests/sim/older_families.py), over a socat pty pair and over TCP, each
// faulty reply is refused with nothing written, and the normal exchange that follows succeeds.
// The faulty replies come in two parts 50 ms apart, so a reader that does not wait for the line
// to go quiet leaves their rest behind.
#include "instrument/driver_status.h"
#include "instrument/kt5833/dvkt5833.h"
#include "instrument/kt6333/dvkt6333.h"
#include "instrument_fixture.h"
#include "platform/link/resource_manager.h"
#include "platform/link/serial_ports.h"
#include "sim/instrument_harness.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace vk::instrument;
namespace fs = std::filesystem;

namespace {
constexpr int kRefusedReplyPort = 964;
constexpr int kRefusedReplyPoints = 500;

enum class Link { Pty, Tcp };

class RefusedReplySimTest : public vk::testing::InstrumentTest, public ::testing::WithParamInterface<Link> {
protected:
    void start(std::vector<std::string> options) {
        options.insert(options.end(), {"--points", std::to_string(kRefusedReplyPoints)});
        if (GetParam() == Link::Tcp) {
            options.insert(options.begin(), "--tcp");
            sim_ = std::make_unique<vk::testing::InstrumentSim>(options);
            ASSERT_TRUE(sim_->ready()) << sim_->errors();
            ASSERT_EQ(vk::link::openResource(
                          "TCPIP0::127.0.0.1::" + std::to_string(sim_->port()) + "::SOCKET", session_),
                      vk::link::kSuccess);
            return;
        }
        if (!vk::testing::SocatPair::available()) GTEST_SKIP() << "socat is not installed";
        pair_ = std::make_unique<vk::testing::SocatPair>();
        ASSERT_TRUE(pair_->ok());
        port_ = std::make_unique<vk::link::ScopedSerialPortOverride>(kRefusedReplyPort, pair_->programEnd());
        options.insert(options.begin(),
                       {"--serial", pair_->peerEnd(), "--peer", pair_->programEnd(), "--baud", "9600"});
        sim_ = std::make_unique<vk::testing::InstrumentSim>(options);
        ASSERT_TRUE(sim_->ready()) << sim_->errors();
        ASSERT_EQ(vk::link::openResource("ASRL" + std::to_string(kRefusedReplyPort), session_),
                  vk::link::kSuccess);
    }

    std::vector<std::string> filesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        return names;
    }

    std::unique_ptr<vk::testing::SocatPair> pair_;
    std::unique_ptr<vk::link::ScopedSerialPortOverride> port_;
    std::unique_ptr<vk::testing::InstrumentSim> sim_;
    std::unique_ptr<vk::link::Session> session_;
    vk::testing::TempFolder folder_;
};

std::string linkName(const ::testing::TestParamInfo<Link>& info) {
    return info.param == Link::Pty ? "Pty" : "Tcp";
}

} // namespace

TEST_P(RefusedReplySimTest, Kt6333GarbageAndOversizeRepliesLeaveTheLinkClean) {
    start({"--family", "kt6333", "--garbage-reply", "TRAC? INT1", "--memory-file", "M:BIGFILE1.BIN=300000"});
    const fs::path pc = folder_.path();
    // A trace asked for and answered with garbage.
    EXPECT_LT(dvKT6333_readChToFile(*session_, 1, 0, (pc / "TRACE001.TRC").string(), false), 0);
    EXPECT_EQ(dvKT6333_instrStatus(*session_), vk::link::kSuccess) << sim_->errors();
    // A 300,000-byte memory file is more than the family's work buffer: refused.
    EXPECT_LT(dvKT6333_fileTransfer(*session_, "BIGFILE1.BIN", 1, false, 0, pc), 0);
    EXPECT_TRUE(filesIn(pc).empty());
    // The next exchange reads its own reply.
    ASSERT_EQ(dvKT6333_readChToFile(*session_, 2, 0, (pc / "TRACE002.TRC").string(), false),
              vk::link::kSuccess);
    const std::string trace = vk::testing::readWholeFile(pc / "TRACE002.TRC");
    ASSERT_EQ(trace.size(), 6u + 1054u + kRefusedReplyPoints);
    EXPECT_EQ(trace.substr(0, 16), "#41554KT6333_TRC");
    EXPECT_EQ(static_cast<unsigned char>(trace.back()), 1 + (7 * (kRefusedReplyPoints - 1) + 2) % 250);
}

TEST_P(RefusedReplySimTest, Kt5833TraceWhoseHeaderCannotBeReadIsRefused) {
    // Every trace block announces 20 length digits (its digit is the character '0' + 20).
    start({"--family", "kt5833", "--idn", "KT5833A,V1.0,SIM", "--length-digits", "20"});
    auto& g = instrumentGlobals();
    g.SetUp.FamilyCode = 'A';
    g.Setup = 57;
    const fs::path file = folder_.path() / "ch1.adf";
    EXPECT_EQ(dvKT5833_channelToFile(*session_, file, "CH1"), driver_status::kReplyNotUnderstood);
    EXPECT_FALSE(fs::exists(file));
    // The learn string and the status check that follow read their own replies.
    std::vector<std::uint8_t> buffer(150);
    ASSERT_EQ(dvKT5833_readWriteSetup(*session_, 1, buffer), vk::link::kSuccess) << sim_->errors();
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 16), "KT5833A,V1.0,SIM");
    EXPECT_EQ(buffer[16], '#');
    EXPECT_EQ(session_->attributes().timeoutMs, 2000);
}

INSTANTIATE_TEST_SUITE_P(Links, RefusedReplySimTest, ::testing::Values(Link::Pty, Link::Tcp), linkName);
