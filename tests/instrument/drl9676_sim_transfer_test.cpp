// The block reader and the transfers against the instrument simulator, over loopback TCP and a
// socat pty pair: exact blocks, refused and drained oversize blocks, truncation and silence, and
// the bytes on each side of every transfer.
#include "instrument/binary_block.h"
#include "instrument/driver_status.h"
#include "instrument/drl9676/channel_to_file.h"
#include "instrument/drl9676/darvolin_archive.h"
#include "instrument/drl9676/file_transfer.h"
#include "instrument/drl9676/settings_commands.h"
#include "instrument/drl9676/setup_save.h"
#include "instrument/drl9676/transfer_state.h"
#include "instrument/model_band.h"
#include "instrument/settings_record/settings_record.h"
#include "instrument_fixture.h"
#include "platform/link/resource_manager.h"
#include "platform/link/serial_ports.h"
#include "platform/paths/paths.h"
#include "sim/instrument_harness.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <thread>

using namespace vk::instrument;
namespace fs = std::filesystem;
using vk::testing::randomBytes;
using vk::testing::readWholeFile;
using vk::testing::writeFile;

namespace {

// Each test writes its input into a temporary folder, starts a simulator that is given those paths
// as options, opens a session through the resource manager and calls a driver function on it. The
// status is checked first, then the bytes on the two sides are compared: files in the work folder
// against files the simulator reads or writes. The block reader's tests run once for each value of
// this enum, while the transfer tests use TCP alone. A simulator link that failed to start holds
// no session, so ok() has to be asked before session() is used.
enum class Transport { Tcp, Serial };

// One simulator and a session on it.
class SimLink {
public:
    // Any early return leaves session_ null, which is how a failed start shows in ok(). The order
    // matters: the pty pair must exist before its two ends can go into the simulator's options,
    // and the simulator must run before the session is opened.
    SimLink(Transport transport, std::vector<std::string> options, int serialPort = 961) {
        std::string resource;
        if (transport == Transport::Serial) {
            pair_ = std::make_unique<vk::testing::SocatPair>();
            if (!pair_->ok()) return;
            // The resource string carries just a number, as in ASRL961, so the number has to be
            // tied to the pty's path before the open below.
            port_ = std::make_unique<vk::link::ScopedSerialPortOverride>(serialPort, pair_->programEnd());
            options.insert(options.begin(), {"--serial", pair_->peerEnd(), "--peer", pair_->programEnd()});
            resource = "ASRL" + std::to_string(serialPort);
        } else {
            options.insert(options.begin(), "--tcp");
        }
        sim_ = std::make_unique<vk::testing::InstrumentSim>(options);
        if (!sim_->ready()) return;
        // The TCP resource can be named only now, because the port is asked from the running
        // simulator.
        if (transport == Transport::Tcp)
            resource = "TCPIP0::127.0.0.1::" + std::to_string(sim_->port()) + "::SOCKET";
        vk::link::ResourceManager rm;
        // Only a negative status is a failure; a positive one is a success with extra information.
        if (rm.open(resource, session_) < 0 || !session_) return;
        if (transport == Transport::Serial) session_->setBaudRate(115200);
    }
    bool ok() const { return session_ != nullptr; }
    // Dereferences without a check, so a test must have passed ok() first.
    vk::link::Session& session() { return *session_; }
    std::string errors() const { return sim_ ? sim_->errors() : "no simulator"; }

private:
    // Members are destroyed in reverse order: the session goes first, then the simulator, the port
    // override and last the pty pair. Moving session_ up would close it after the things it talks
    // through are gone.
    std::unique_ptr<vk::testing::SocatPair> pair_;
    std::unique_ptr<vk::link::ScopedSerialPortOverride> port_;
    std::unique_ptr<vk::testing::InstrumentSim> sim_;
    std::unique_ptr<vk::link::Session> session_;
};

class SimBlockTest : public vk::testing::InstrumentTest, public ::testing::WithParamInterface<Transport> {
protected:
    void SetUp() override {
        // A skip in SetUp() keeps the test body from running, so no serial link is tried without
        // socat.
        if (GetParam() == Transport::Serial && !vk::testing::SocatPair::available())
            GTEST_SKIP() << "socat is not installed";
        // The data time-out of the block reader is then 8 s on either link.
        instrumentGlobals().IdRessource = kInterfaceEthernet;
        writeFile(settings_, record_);
    }
    // The default capacity of 3000 holds the 1640-byte record and its two end bytes but not the
    // larger blocks that the tests announce. The value -99 tells a failed write apart from the
    // reader's own statuses.
    vk::link::Status readSettings(vk::link::Session& s, std::string& out, std::size_t capacity = 3000) {
        if (s.write("SYST:SET?\r") < 0) return -99;
        std::vector<std::uint8_t> buffer(capacity);
        std::size_t count = 0;
        const auto status = dvDRL9676_Read_Binary_Data(s, buffer, count);
        // The count is used whatever the status, so a test can look at what arrived before a
        // failure.
        out.assign(reinterpret_cast<const char*>(buffer.data()), count);
        return status;
    }

    // Must stay above settings_, whose initializer asks this folder for its path.
    vk::testing::TempFolder folder_;
    const std::string record_ = randomBytes(1640, 1);
    const fs::path settings_ = folder_.path() / "record.cfg";
};

} // namespace

TEST_P(SimBlockTest, ExactBlocksAndAnOversizeBlockRefusedAndDrained) {
    // 5000 bytes are more than the 3000 that readSettings() offers, so the first read has to be
    // refused. The later reads expect the plain record again.
    SimLink sim(GetParam(), {"--settings", settings_.string(), "--block-fault", "oversize:5000"});
    ASSERT_TRUE(sim.ok()) << sim.errors();
    std::string block;
    EXPECT_EQ(readSettings(sim.session(), block), vk::link::kErrorBlockTooLarge);
    // The refused block left nothing behind: the next command gets its own answer.
    EXPECT_EQ(readSettings(sim.session(), block), vk::link::kSuccessMaxCount);
    // The reader hands over the bytes that end the message too: 1640 of the record plus "\n\r"
    // make 1642.
    EXPECT_TRUE(block == record_ + "\n\r");
    // A third read shows that the good read before it left no bytes behind either.
    EXPECT_EQ(readSettings(sim.session(), block), vk::link::kSuccessMaxCount);
    EXPECT_TRUE(block == record_ + "\n\r");
    // The reader works with its own time-out during a block; 2000 ms and an unsuppressed end must
    // be back for the next command.
    EXPECT_EQ(sim.session().attributes().timeoutMs, 2000);
    EXPECT_FALSE(sim.session().attributes().suppressEnd);
}

TEST_P(SimBlockTest, ARefusedBlockThatAnnouncesFarMoreThanComesIsDrainedNotAwaited) {
    // Over RS-232 the data time-out grows with the announced length (500 s for 5,000,000 bytes):
    // the refused block's rest is read away until the line goes quiet instead.
    instrumentGlobals().IdRessource = GetParam() == Transport::Serial ? kInterfaceRs232 : kInterfaceEthernet;
    SimLink sim(GetParam(), {"--settings", settings_.string(), "--block-fault", "announce:5000000:1000"});
    ASSERT_TRUE(sim.ok()) << sim.errors();
    std::string block;
    EXPECT_EQ(readSettings(sim.session(), block), vk::link::kErrorBlockTooLarge);
    // If some of the refused block were still on the line, this read would take those bytes for
    // its own header.
    EXPECT_EQ(readSettings(sim.session(), block), vk::link::kSuccessMaxCount);
    EXPECT_TRUE(block == record_ + "\n\r");
    EXPECT_EQ(sim.session().attributes().timeoutMs, 2000);
}

TEST_P(SimBlockTest, TruncatedAndSilentBlocksGiveTheTimeOut) {
    // Both faults at once, each on its own simulator, so the wait is paid once.
    vk::link::Status status[2] = {0, 0};
    // Each thread writes only the elements at its own index, and they are read after the joins, so
    // no lock is needed.
    std::string errors[2];
    const std::vector<std::string> faults{"truncate", "silence:100"};
    std::vector<std::thread> threads;
    // The index is captured by value, because the loop changes its own copy while the threads are
    // already running.
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            // Over RS-232 the two links take ports 970 and 971, so that neither override replaces
            // the other.
            SimLink sim(GetParam(), {"--settings", settings_.string(), "--block-fault", faults[i]}, 970 + i);
            if (!sim.ok()) {
                // The message is kept for the main thread. The status then stays 0, which is not
                // the time-out, so the expectation after the joins fails and prints it.
                errors[i] = sim.errors();
                return;
            }
            std::string block;
            status[i] = readSettings(sim.session(), block);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(status[0], vk::link::kErrorTimeout) << errors[0];
    EXPECT_EQ(status[1], vk::link::kErrorTimeout) << errors[1];
}

INSTANTIATE_TEST_SUITE_P(Links, SimBlockTest, ::testing::Values(Transport::Tcp, Transport::Serial),
                         [](const auto& info) { return info.param == Transport::Tcp ? "Tcp" : "Serial"; });

namespace {

class SimTransferTest : public vk::testing::InstrumentTest {
protected:
    // The transfer state is shared by the whole process and would otherwise carry over from an
    // earlier test. The memory folder has to exist before a simulator is started on it.
    SimTransferTest() {
        drl9676::resetTransferState();
        fs::create_directories(memory_);
        instrumentGlobals().SetUp.modelNumber = model::k2936;
    }
    // The transfers write into the shared work folder, so it is emptied for the next test. With
    // the error code, a missing folder gives an empty loop.
    ~SimTransferTest() override {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(vk::paths::workFolder(), ec))
            fs::remove(e.path(), ec);
    }
    vk::testing::TempFolder folder_;
    const fs::path memory_ = folder_.path() / "memory";
};

} // namespace

TEST_F(SimTransferTest, UploadDownloadAndChannelFetchKeepEveryByte) {
    const std::string remote = randomBytes(300000, 2);
    writeFile(memory_ / "REMOTE.TRC", remote);
    SimLink sim(Transport::Tcp, {"--memory", memory_.string()});
    ASSERT_TRUE(sim.ok()) << sim.errors();

    // The fourth argument gives the direction: 0 fetches from the instrument, 1 sends to it. The
    // last one being 0 leaves the remote file in place, as checked below.
    EXPECT_EQ(dvDRL9676_fileTransfer(sim.session(), "REMOTE.TRC", 0, 0, 0, 0), vk::link::kSuccessMaxCount);
    EXPECT_TRUE(readWholeFile(drl9676::transferFile()) == remote);
    EXPECT_TRUE(fs::exists(memory_ / "REMOTE.TRC"));

    const std::string local = randomBytes(123457, 3);
    // The space becomes an underscore and the extension goes to upper case on the way, hence
    // my_trace.TRC on the other side.
    const fs::path pcFile = folder_.path() / "my trace.trc";
    writeFile(pcFile, local);
    EXPECT_EQ(dvDRL9676_fileTransfer(sim.session(), pcFile.string(), 0, 1, 0, 0), 0);
    EXPECT_TRUE(readWholeFile(memory_ / "my_trace.TRC") == local);

    EXPECT_EQ(dvDRL9676_channelToFile(sim.session(), drl9676::transferFile(), 3), 0);
    std::string trace = "SIMTRC3";
    // The channel number is in both the mark and the step: for channel 3 the byte at i = 86 is 258
    // % 256 = 2. A trace from another channel would not match.
    for (int i = 0; i < 1000; ++i)
        trace.push_back(static_cast<char>((i * 3) % 256));
    EXPECT_EQ(readWholeFile(drl9676::transferFile()), trace);
    EXPECT_FALSE(fs::exists(memory_ / "________.TRC")); // deleted after the fetch

    EXPECT_EQ(dvDRL9676_fileTransfer(sim.session(), "ABSENT.TRC", 0, 0, 0, 0), driver_status::kFileNotFound);
    // The refusal above must free the busy flag as well, or the next transfer would find the link
    // taken.
    EXPECT_FALSE(sim.session().busy().isSet());
}

TEST_F(SimTransferTest, ScreenCopyComesBackAsABitmap) {
    SimLink sim(Transport::Tcp, {"--memory", memory_.string()});
    ASSERT_TRUE(sim.ok()) << sim.errors();
    EXPECT_EQ(dvDRL9676_setHardcopy(sim.session(), drl9676::kHardcopyBmp, 0, "SCREEN.BMP", 1), 0);
    EXPECT_EQ(dvDRL9676_runHardcopy(sim.session(), 1), 0);
    // Kind 2 stores the file under its stem with .tmp, and the final 1 deletes the original. Any
    // non-negative status passes here.
    EXPECT_GE(dvDRL9676_fileTransfer(sim.session(), "SCREEN.BMP", 0, 0, 2, 1), 0);
    const std::string bmp = readWholeFile(vk::paths::workFolder() / "SCREEN.tmp");
    ASSERT_EQ(bmp.size(), 70u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_FALSE(fs::exists(memory_ / "SCREEN.BMP"));
}

TEST_F(SimTransferTest, SettingsSaveAndRestoreRoundTrip) {
    const std::string record = randomBytes(1640, 4);
    const fs::path settings = folder_.path() / "record.cfg";
    writeFile(settings, record);
    SimLink sim(Transport::Tcp, {"--settings", settings.string()});
    ASSERT_TRUE(sim.ok()) << sim.errors();
    EXPECT_EQ(dvDRL9676_saveSetup(sim.session(), 1, "saved.cfg", 1), 0);
    const fs::path saved = setupSaveFile("saved.cfg");
    // The record comes back unchanged on the model set by the fixture; on some other models the
    // save rewrites a few bytes.
    EXPECT_TRUE(readWholeFile(saved) == record);
    EXPECT_EQ(dvDRL9676_saveSetup(sim.session(), 0, saved, 0), 0);
    // The simulator puts what it was sent beside its settings file, so this compares the record
    // after both directions.
    EXPECT_TRUE(readWholeFile(settings.string() + ".received") == record);
    EXPECT_FALSE(sim.session().busy().isSet());
}

TEST_F(SimTransferTest, SettingsErrorsComeBackAsTheInstrumentsNumber) {
    const fs::path settings = folder_.path() / "record.cfg";
    writeFile(settings, randomBytes(1640, 5));
    SimLink sim(Transport::Tcp, {"--settings", settings.string(), "--error", "-321"});
    ASSERT_TRUE(sim.ok()) << sim.errors();
    // An empty answer comes in place of the record; the error is then asked.
    EXPECT_EQ(dvDRL9676_saveSetup(sim.session(), 1, "failed.cfg", 1), -321);
    EXPECT_FALSE(fs::exists(setupSaveFile("failed.cfg")));
    // The restore sends the record first and asks for the error afterwards, so the instrument's
    // number is the result here too.
    EXPECT_EQ(dvDRL9676_saveSetup(sim.session(), 0, settings, 0), -321);
    EXPECT_FALSE(fs::exists(settings.string() + ".received"));
}

TEST_F(SimTransferTest, RemoteViewerArchiveArrivesWhole) {
    const fs::path archive = folder_.path() / "DarvolinIV.jar";
    const std::string jar = randomBytes(200000, 6);
    writeFile(archive, jar);
    SimLink sim(Transport::Tcp, {"--archive", archive.string()});
    ASSERT_TRUE(sim.ok()) << sim.errors();
    const fs::path target = vk::paths::workFolder() / kRemoteViewerArchive;
    EXPECT_EQ(DarvolinFileTransfer(sim.session(), target), 0);
    EXPECT_TRUE(readWholeFile(target) == jar);
}

TEST_F(SimTransferTest, EveryRecordVariantIsSavedAsSentAndRestoredWhereItIsBare) {
    struct Case {
        std::size_t size;
        settings::Variant variant;
        bool bare; // restored with a header built from its size
    };
    // The size decides whether a bare file can be sent: 1784 and 1808 bytes are the same variant,
    // yet the second is refused.
    const Case cases[] = {
        {1640, settings::Variant::Full, true},      {1384, settings::Variant::Cut, true},
        {1784, settings::Variant::Extended, true},  {1808, settings::Variant::Extended, false},
        {572, settings::Variant::Handheld, true},   {1208, settings::Variant::Quillaven, true},
        {1360, settings::Variant::PavonaFile, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::string record = randomBytes(c.size, static_cast<unsigned>(c.size));
        std::replace(record.begin(), record.end(), '#', '+'); // no block mark of its own
        // Each size has its own file, so a .received left by an earlier case cannot satisfy the
        // last check.
        const fs::path settings = folder_.path() / ("record" + std::to_string(c.size));
        writeFile(settings, record);
        SimLink sim(Transport::Tcp, {"--settings", settings.string()});
        ASSERT_TRUE(sim.ok()) << sim.errors();
        // The final 1 allows replacing, which is needed because every case saves under the same
        // name.
        EXPECT_EQ(dvDRL9676_saveSetup(sim.session(), 1, "variant.cfg", 1), 0);
        const auto saved = readWholeFile(setupSaveFile("variant.cfg"));
        EXPECT_TRUE(saved == record);
        const std::vector<std::uint8_t> bytes(saved.begin(), saved.end());
        EXPECT_EQ(settings::variantOfFile(bytes), c.variant);
        const auto restored = dvDRL9676_saveSetup(sim.session(), 0, setupSaveFile("variant.cfg"), 0);
        EXPECT_EQ(restored, c.bare ? 0 : driver_status::kWrongFileKind);
        // For the 1808-byte record the restore is refused, so the simulator must not hold a copy
        // of it.
        EXPECT_EQ(readWholeFile(settings.string() + ".received") == record, c.bare);
    }
}
