// Whole transfers through the link-layer port to the boot-loader simulator on a pty pair.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "loader/boot_session.h"
#include "loader/link_port.h"
#include "loader_fixtures.h"
#include "sim_rig.h"

namespace vk::loader {
namespace {

using namespace std::chrono_literals;
using test::EventRecorder;
using test::SimRig;
using Kind = LoaderEvent::Kind;

bool has(const std::vector<std::string>& all, const std::string& s) {
    return std::find(all.begin(), all.end(), s) != all.end();
}

struct SimSession {
    SimRig sim;
    test::TempDir dir;
    EventRecorder events;
    std::unique_ptr<BootSession> session;

    SimSession(const std::vector<std::string>& simArgs, int image, const std::string& bytes,
               PortOpener opener = linkOpener(), std::chrono::milliseconds portTimeout = 1000ms)
        : sim(simArgs) {
        test::writeFile(dir / "image", bytes);
        SessionConfig c;
        c.image = image;
        c.imagePath = dir / "image";
        c.imageSize = static_cast<std::int64_t>(bytes.size());
        c.opener = std::move(opener);
        c.portTimeout = portTimeout;
        c.drainWait = 150ms;
        c.answerLimit = 2000ms;
        session = std::make_unique<BootSession>(c, events.sink());
    }
    std::vector<PortOpenResult> listen(std::vector<PortCandidate> extra = {}) {
        extra.insert(extra.begin(), sim.loaderPort());
        return session->openPorts(extra);
    }
    bool bootOn() {
        sim.command("banner");
        return events.waitFor([](const LoaderEvent& e) { return e.kind == Kind::BootOn; });
    }
    std::vector<int> phases() const {
        std::vector<int> out;
        for (const auto& e : events.events())
            if (e.kind == Kind::Phase) out.push_back(e.value);
        return out;
    }
    std::optional<Outcome> outcome() const { return session->snapshot().outcome; }
    // Banner, OK, the whole transfer, then the simulator ends.
    void runTransfer() {
        ASSERT_TRUE(sim.ready());
        ASSERT_TRUE(listen().at(0).opened);
        ASSERT_TRUE(bootOn());
        ASSERT_EQ(session->confirm(), ConfirmResult::Sending);
        ASSERT_TRUE(events.waitFinished(std::chrono::seconds(10)));
    }
};

TEST(BootSessionSim, WholeIntelHexTransfer) {
    const auto image = test::hexImage(2200); // 99,013 bytes: past both phase thresholds of image 4
    SimSession s({"--kind", "hex", "--chatter"}, 4, image);
    ASSERT_NO_FATAL_FAILURE(s.runTransfer());
    EXPECT_FALSE(s.sim.waitLine("LINES 2201").empty());
    s.sim.quit();

    EXPECT_EQ(s.sim.received(), test::sentLines(image));
    EXPECT_EQ(s.outcome(), Outcome::Success);
    EXPECT_EQ(s.phases(), (std::vector<int>{1, 2, 3}));
    auto messages = s.events.messages();
    EXPECT_TRUE(has(messages, "Please send '.hex' file\r\n"));
    EXPECT_TRUE(has(messages, "Programming done\r\n"));
    EXPECT_EQ(messages.back(), "Operation successfull ...\n");
    for (const auto& m : messages)
        EXPECT_EQ(m.find("erasing"), std::string::npos) << m;
    EXPECT_FALSE(s.session->portInUse());
}

TEST(BootSessionSim, ErrorMidStreamInterruptsTheTransfer) {
    const auto image = test::hexImage(2200);
    SimSession s({"--kind", "hex", "--error-after-lines", "100"}, 0, image);
    ASSERT_NO_FATAL_FAILURE(s.runTransfer());
    s.sim.quit();

    EXPECT_EQ(s.outcome(), Outcome::Interrupted);
    EXPECT_LT(s.session->snapshot().bytesSent, image.size());
    auto messages = s.events.messages();
    EXPECT_TRUE(has(messages, "ERROR: bad record\r\n"));
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "\nTransfer interrupted ...\n"), 1);
    EXPECT_FALSE(has(messages, "Operation successfull ...\n"));
    EXPECT_LT(s.sim.received().size(), image.size());
}

TEST(BootSessionSim, LateErrorIsAFailure) {
    const auto image = test::hexImage(50);
    SimSession s({"--kind", "hex", "--late-error"}, 0, image);
    ASSERT_NO_FATAL_FAILURE(s.runTransfer());
    s.sim.quit();

    EXPECT_EQ(s.sim.received(), test::sentLines(image)); // every line went out...
    EXPECT_EQ(s.outcome(), Outcome::InstrumentError);    // ...but the instrument said ERROR
    auto messages = s.events.messages();
    EXPECT_TRUE(has(messages, "ERROR: checksum\r\n"));
    EXPECT_TRUE(has(messages, "\nTransfer interrupted ...\n"));
    EXPECT_FALSE(has(messages, "Operation successfull ...\n"));
}

// Image bytes with XON and XOFF among them: the .elf link has no software flow control.
std::string elfBytes(std::size_t size) {
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 37 + 0x11) & 0xFF);
    return out;
}

void wholeElf(std::size_t size, const std::vector<std::size_t>& expectedWrites) {
    auto log = std::make_shared<test::WriteLog>();
    const auto image = elfBytes(size);
    SimSession s({"--kind", "elf"}, 11, image, test::recordingOpener(log));
    ASSERT_TRUE(s.sim.ready());
    ASSERT_TRUE(s.listen().at(0).opened);
    ASSERT_TRUE(s.bootOn());
    ASSERT_FALSE(s.sim.waitLine("START").empty());
    EXPECT_EQ(
        s.sim.waitLine("HEADER"), "HEADER " + std::to_string(size) + " " + [&] {
            std::uint32_t sum = 0;
            for (unsigned char c : image)
                sum += c;
            return std::to_string(static_cast<std::uint32_t>(~sum));
        }());
    ASSERT_EQ(s.session->confirm(), ConfirmResult::Sending);
    ASSERT_TRUE(s.events.waitFinished(10s));
    EXPECT_EQ(s.sim.waitLine("DATA_DONE"), "DATA_DONE ok"); // the simulator's own checksum agrees
    s.sim.quit();

    EXPECT_EQ(s.outcome(), Outcome::Success);
    EXPECT_EQ(s.phases(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(log->copy(), expectedWrites);
    EXPECT_EQ(s.sim.received().substr(21), image); // after "START" and the 16 digits
}

TEST(BootSessionSim, WholeElfTransferOf1024Bytes) {
    wholeElf(1024, {5, 16, 512, 512});
}
TEST(BootSessionSim, WholeElfTransferOf1000Bytes) {
    wholeElf(1000, {5, 16, 512, 488});
}

// ERROR in the middle of the .elf data ends the transfer; no Stop is needed to free the port.
TEST(BootSessionSim, ElfErrorMidDataInterruptsTheTransfer) {
    const auto image = elfBytes(512 * 1024);
    SimSession s({"--kind", "elf", "--elf-error-after-bytes", "2048"}, 11, image);
    ASSERT_TRUE(s.sim.ready());
    s.listen();
    ASSERT_TRUE(s.bootOn());
    ASSERT_FALSE(s.sim.waitLine("HEADER").empty());
    ASSERT_EQ(s.session->confirm(), ConfirmResult::Sending);
    ASSERT_TRUE(s.events.waitFinished(10s));
    EXPECT_EQ(s.outcome(), Outcome::Interrupted);
    EXPECT_LT(s.session->snapshot().bytesSent, image.size());
    EXPECT_FALSE(s.session->portInUse());
    auto messages = s.events.messages();
    EXPECT_TRUE(has(messages, "ERROR: flash\r\n"));
    EXPECT_TRUE(has(messages, "\nTransfer interrupted ...\n"));
    EXPECT_TRUE(s.phases().empty());
}

TEST(BootSessionSim, OkBeforeStartOkIsRefused) {
    const auto image = elfBytes(700);
    SimSession s({"--kind", "elf", "--hold-start-ok"}, 11, image);
    ASSERT_TRUE(s.sim.ready());
    s.listen();
    ASSERT_TRUE(s.bootOn());
    ASSERT_FALSE(s.sim.waitLine("START").empty());
    EXPECT_EQ(s.session->confirm(), ConfirmResult::HandshakeIncomplete);
    EXPECT_TRUE(s.session->portInUse());

    s.sim.command("startok");
    ASSERT_FALSE(s.sim.waitLine("HEADER").empty());
    ASSERT_TRUE(test::waitUntil([&] { return s.session->confirm() == ConfirmResult::Sending; }, 2s));
    ASSERT_TRUE(s.events.waitFinished(10s));
    EXPECT_EQ(s.sim.waitLine("DATA_DONE"), "DATA_DONE ok");
    EXPECT_EQ(s.outcome(), Outcome::Success);
}

// An ERROR on the kept port before the user confirmed ends the session at once: the port is
// released, OK is refused afterwards and not one more byte goes out.
TEST(BootSessionSim, ErrorBeforeOkFailsTheSession) {
    struct Case {
        const char* name;
        std::vector<std::string> simArgs;
        int image;
        std::string bytes;
        std::size_t receivedBeforeError; // what the boot loader had from us when it complained
    };
    const std::vector<Case> cases{
        {"hex", {"--kind", "hex"}, 0, test::hexImage(40), 0},
        {"elf", {"--kind", "elf", "--refuse-header"}, 11, elfBytes(1000), 21}, // "START" and 16 digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimSession s(c.simArgs, c.image, c.bytes);
        ASSERT_TRUE(s.sim.ready());
        const auto device = s.sim.loaderDevice();
        ASSERT_TRUE(s.listen().at(0).opened);
        ASSERT_TRUE(s.bootOn());
        if (c.image == 11)
            ASSERT_FALSE(s.sim.waitLine("HEADER").empty());
        else
            s.sim.command("send ERROR: size\\r\\n");

        // The session fails without waiting for OK.
        ASSERT_TRUE(s.events.waitFinished(5s));
        EXPECT_EQ(s.outcome(), Outcome::Refused);
        EXPECT_FALSE(s.session->portInUse());
        EXPECT_FALSE(test::processHolds(device));

        const auto result = s.session->confirm();
        EXPECT_EQ(result, ConfirmResult::Refused);
        EXPECT_EQ(confirmMessage(result), TextId::ErreurBoot);
        std::this_thread::sleep_for(100ms);
        s.sim.quit();
        EXPECT_EQ(s.sim.received().size(), c.receivedBeforeError);
        EXPECT_EQ(s.session->snapshot().bytesSent, 0u);
        EXPECT_EQ(s.events.count(Kind::Finished), 1);
        const auto messages = s.events.messages();
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                [](const std::string& m) { return m.starts_with("ERROR: "); }));
        EXPECT_FALSE(has(messages, "Operation successfull ...\n"));
    }
}

TEST(BootSessionSim, StopDuringSendingEndsTheSenderAndFreesThePort) {
    const auto image = test::hexImage(6000);
    // A long write time-out: only Stop can end the blocked sender.
    SimSession s({"--kind", "hex", "--stall-after-lines", "50"}, 0, image, linkOpener(), 30s);
    ASSERT_TRUE(s.sim.ready());
    const auto device = s.sim.loaderDevice();
    s.listen();
    ASSERT_TRUE(s.bootOn());
    EXPECT_TRUE(test::processHolds(device));
    ASSERT_EQ(s.session->confirm(), ConfirmResult::Sending);
    ASSERT_FALSE(s.sim.waitLine("STALLED").empty());
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(s.session->snapshot().sending);

    s.session->stop();
    auto snap = s.session->snapshot();
    EXPECT_TRUE(snap.finished);
    EXPECT_FALSE(snap.sending);
    EXPECT_FALSE(snap.portInUse);
    EXPECT_EQ(snap.outcome, Outcome::Interrupted);
    EXPECT_FALSE(test::processHolds(device));
    EXPECT_TRUE(has(s.events.messages(), "\nTransfer interrupted ...\n"));
    EXPECT_EQ(s.events.count(Kind::Finished), 1);
}

// The port is held for the loader alone while it is open, and let go when it closes.
TEST(BootSessionSim, LinkPortHoldsTheDeviceExclusively) {
    SimRig sim({"--kind", "hex", "--silent"});
    ASSERT_TRUE(sim.ready());
    const auto device = sim.loaderDevice();
    std::string error;
    EXPECT_FALSE(LinkPort::open(sim.loaderPort().path, {12345, true}, error));
    EXPECT_EQ(error, "unsupported speed 12345");
    auto exclusive = [&] {
        const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return errno == EBUSY; // not privileged: the open itself is refused
        int flag = 0;
        ::ioctl(fd, TIOCGEXCL, &flag);
        ::close(fd);
        return flag != 0;
    };
    auto port = LinkPort::open(sim.loaderPort().path, {57600, false}, error);
    ASSERT_TRUE(port) << error;
    EXPECT_TRUE(test::processHolds(device));
    EXPECT_TRUE(exclusive());
    port.reset();
    EXPECT_FALSE(test::processHolds(device));
}

TEST(BootSessionSim, NoBannerOnAnyPort) {
    SimSession s({"--kind", "hex", "--silent"}, 0, test::hexImage(5));
    ASSERT_TRUE(s.sim.ready());
    const auto device = s.sim.loaderDevice();
    auto opened = s.listen({{"ghost", "/dev/vkdoran-no-such-port"}});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].opened);
    EXPECT_FALSE(opened[1].opened);
    EXPECT_FALSE(opened[1].error.empty());
    s.sim.command("banner");
    ASSERT_FALSE(s.sim.waitLine("OK banner").empty());
    std::this_thread::sleep_for(50ms);

    const auto result = s.session->confirm();
    ASSERT_EQ(result, ConfirmResult::NoPort);
    EXPECT_EQ(text(*confirmMessage(result), 1), "Impossible to communicate. No oscilloscope detected.");
    EXPECT_FALSE(test::processHolds(device));
    EXPECT_FALSE(s.session->portInUse());
}

} // namespace
} // namespace vk::loader
