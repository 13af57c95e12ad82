// The boot session against in-memory ports: port choice, model checks, the .elf handshake and
// blocks, the Intel-hex phases, and how a transfer ends.
#include <gtest/gtest.h>

#include "fake_port.h"
#include "loader/boot_session.h"
#include "loader/image_stream.h"
#include "loader/loader_state.h"
#include "loader_fixtures.h"
#include "platform/clock/clock.h"

namespace vk::loader {
namespace {

namespace fs = std::filesystem;

using namespace std::chrono_literals;
using test::EventRecorder;
using test::FakeLine;
using test::FakePorts;
using test::TempDir;
using Kind = LoaderEvent::Kind;

bool isKind(const LoaderEvent& e, Kind k) {
    return e.kind == k;
}

std::string concat(const std::vector<std::string>& parts, std::size_t from = 0) {
    std::string out;
    for (std::size_t i = from; i < parts.size(); ++i)
        out += parts[i];
    return out;
}

struct Rig {
    TempDir dir;
    FakePorts ports;
    EventRecorder events;
    std::unique_ptr<BootSession> session;

    SessionConfig config(int image, const std::string& bytes) {
        test::writeFile(dir / "image", bytes);
        SessionConfig c;
        c.image = image;
        c.imagePath = dir / "image";
        c.imageSize = static_cast<std::int64_t>(bytes.size());
        c.opener = ports.opener();
        c.drainWait = 20ms;
        c.answerLimit = 300ms;
        return c;
    }
    void start(SessionConfig c, const std::vector<std::string>& paths) {
        session = std::make_unique<BootSession>(std::move(c), events.sink());
        std::vector<PortCandidate> candidates;
        for (const auto& p : paths)
            candidates.push_back({p.substr(p.rfind('/') + 1), p});
        auto opened = session->openPorts(candidates);
        ASSERT_EQ(opened.size(), paths.size());
    }
    bool bootOn(const std::string& name) {
        return events.waitFor([&](const LoaderEvent& e) {
            return e.kind == Kind::BootOn && e.text.find(name) != std::string::npos;
        });
    }
};

TEST(BootSessionFake, LastBannerWinsAndTheOtherPortsCloseAtConfirm) {
    Rig rig;
    auto a = rig.ports.add("/dev/fakeA");
    auto b = rig.ports.add("/dev/fakeB");
    const auto image = test::hexImage(20);
    rig.start(rig.config(0, image), {"/dev/fakeA", "/dev/missing", "/dev/fakeB"});
    EXPECT_TRUE(a->isOpen());
    EXPECT_TRUE(b->isOpen());
    EXPECT_EQ(a->settings.baud, 115200);
    EXPECT_TRUE(a->settings.xonXoff);

    a->push("Please send file\r\n");
    ASSERT_TRUE(rig.bootOn("fakeA"));
    b->push("Please send file\r\n");
    ASSERT_TRUE(rig.bootOn("fakeB"));
    EXPECT_EQ(rig.session->snapshot().portName, "fakeB");

    ASSERT_EQ(rig.session->confirm(), ConfirmResult::Sending);
    EXPECT_FALSE(a->isOpen());
    ASSERT_TRUE(rig.events.waitFinished());
    EXPECT_EQ(concat(b->writesCopy()), test::sentLines(image));
    EXPECT_TRUE(a->writesCopy().empty());
    auto snap = rig.session->snapshot();
    EXPECT_EQ(snap.outcome, Outcome::Success);
    EXPECT_FALSE(snap.portInUse);
    EXPECT_FALSE(b->isOpen());
    EXPECT_EQ(rig.events.messages().back(), "Operation successfull ...\n");
}

// Only an ERROR on the kept port refuses the transfer; one from another port is just shown.
TEST(BootSessionFake, ErrorBeforeOkCountsOnlyOnTheKeptPort) {
    Rig rig;
    auto a = rig.ports.add("/dev/fakeA");
    auto b = rig.ports.add("/dev/fakeB");
    const auto image = test::hexImage(5);
    rig.start(rig.config(0, image), {"/dev/fakeA", "/dev/fakeB"});
    a->push("Please send file\r\n");
    ASSERT_TRUE(rig.bootOn("fakeA"));
    b->push("ERROR: not mine\r\n");
    ASSERT_TRUE(rig.events.waitFor([](auto& e) { return e.text == "ERROR: not mine\r\n"; }));
    EXPECT_TRUE(rig.session->portInUse());
    ASSERT_EQ(rig.session->confirm(), ConfirmResult::Sending);
    ASSERT_TRUE(rig.events.waitFinished());
    EXPECT_EQ(rig.session->snapshot().outcome, Outcome::Success);
    EXPECT_EQ(concat(a->writesCopy()), test::sentLines(image));

    Rig refused;
    auto c = refused.ports.add("/dev/fakeC");
    refused.start(refused.config(0, image), {"/dev/fakeC"});
    c->push("Please send file\r\nERROR: size\r\n");
    ASSERT_TRUE(refused.events.waitFinished());
    EXPECT_EQ(refused.session->snapshot().outcome, Outcome::Refused);
    EXPECT_FALSE(c->isOpen());
    EXPECT_EQ(refused.session->confirm(), ConfirmResult::Refused);
    EXPECT_TRUE(c->writesCopy().empty());
    for (const auto& m : refused.events.messages())
        EXPECT_NE(m, text(TextId::ErreurTransfert, 1)) << "nothing was transferred";
}

TEST(BootSessionFake, GenerationChecksAndBinRequests) {
    {
        Rig rig; // image 8 needs a second-generation boot loader
        auto a = rig.ports.add("/dev/a");
        rig.start(rig.config(8, test::hexImage(3)), {"/dev/a"});
        a->push("Please send '.hex' file\r\n");
        ASSERT_TRUE(rig.events.waitFor([](auto& e) { return isKind(e, Kind::ModelError); }));
        EXPECT_FALSE(rig.session->portInUse());
        EXPECT_EQ(rig.session->confirm(), ConfirmResult::NoPort);
        EXPECT_FALSE(a->isOpen());
        EXPECT_TRUE(rig.events.messages().empty()); // the refused banner is not shown
    }
    {
        Rig rig; // image 9 is not sent to a boot loader that asks for a .bin file
        auto a = rig.ports.add("/dev/a");
        rig.start(rig.config(9, test::hexImage(3)), {"/dev/a"});
        EXPECT_EQ(a->settings.baud, 460800);
        a->push("Please send '.hex' file\r\n");
        ASSERT_TRUE(rig.bootOn("a"));
        a->push("Please send '.bin' file\r\n");
        ASSERT_TRUE(rig.events.waitFor([](auto& e) { return isKind(e, Kind::BootOff); }));
        EXPECT_FALSE(rig.session->portInUse());
        EXPECT_EQ(rig.session->confirm(), ConfirmResult::NoPort);
        EXPECT_EQ(confirmMessage(ConfirmResult::NoPort), TextId::ErreurCOM);
    }
}

// The handheld's boot loader: START, START OK, size and checksum, then the blocks.
void elfTransfer(std::size_t size, std::uint8_t fill, const std::string& handshake,
                 const std::vector<std::size_t>& blocks) {
    Rig rig;
    auto a = rig.ports.add("/dev/a");
    const std::string image(size, static_cast<char>(fill));
    rig.start(rig.config(11, image), {"/dev/a"});
    EXPECT_EQ(a->settings.baud, 57600);
    EXPECT_FALSE(a->settings.xonXoff);

    a->push("Quillaven Bootloader v1.0\r\n");
    ASSERT_TRUE(rig.bootOn("a"));
    ASSERT_TRUE(test::waitUntil([&] { return a->writeCount() >= 1; }));
    EXPECT_EQ(a->writesCopy().at(0), "START");

    // OK before "START OK" is refused: there is no size, checksum or image yet.
    EXPECT_EQ(rig.session->confirm(), ConfirmResult::HandshakeIncomplete);
    EXPECT_EQ(confirmMessage(ConfirmResult::HandshakeIncomplete), TextId::ErreurBoot);

    std::size_t received = 0;
    {
        std::lock_guard lock(a->mutex);
        a->onWrite = [&, size](FakeLine& line, const std::string& bytes) {
            if (line.writes.size() <= 2) return; // START and the handshake
            received += bytes.size();
            if (received == size) line.incoming += "FILE OK\r\nERASE OK\r\nWRITE OK\r\n";
        };
    }
    a->push("START OK\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return a->writeCount() >= 2; }));
    ASSERT_EQ(a->writesCopy().at(1), handshake);

    ASSERT_EQ(rig.session->confirm(), ConfirmResult::Sending);
    ASSERT_TRUE(rig.events.waitFinished());
    auto writes = a->writesCopy();
    std::vector<std::size_t> sizes;
    for (std::size_t i = 2; i < writes.size(); ++i)
        sizes.push_back(writes[i].size());
    EXPECT_EQ(sizes, blocks);
    EXPECT_EQ(concat(writes, 2), image);
    EXPECT_EQ(rig.session->snapshot().outcome, Outcome::Success);
    std::vector<int> phases;
    for (const auto& e : rig.events.events())
        if (e.kind == Kind::Phase) phases.push_back(e.value);
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3}));
}

TEST(BootSessionFake, ElfOf1024BytesGoesAsTwoBlocks) {
    elfTransfer(1024, 0x01, "00000400fffffbff", {512, 512}); // ~(1024 * 1)
}

TEST(BootSessionFake, ElfOf1000BytesGoesAs512And488) {
    elfTransfer(1000, 0x02, "000003e8fffff82f", {512, 488}); // ~(1000 * 2)
}

TEST(BootSessionFake, ElfWithoutAnAnswerAfterTheDataFails) {
    Rig rig;
    auto a = rig.ports.add("/dev/a");
    rig.start(rig.config(11, std::string(600, 'x')), {"/dev/a"});
    a->push("Quillaven Bootloader v1.0\r\n");
    ASSERT_TRUE(rig.bootOn("a"));
    ASSERT_TRUE(test::waitUntil([&] { return a->writeCount() >= 1; }));
    a->push("START OK\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return a->writeCount() >= 2; }));
    ASSERT_EQ(rig.session->confirm(), ConfirmResult::Sending);
    ASSERT_TRUE(rig.events.waitFinished());
    EXPECT_EQ(rig.session->snapshot().outcome, Outcome::NoAnswer);
    EXPECT_EQ(rig.events.messages().back(), "\nTransfer interrupted ...\n");
}

// The erase phase starts only once the count is above 87,000 bytes (image 0), programming
// 5000 bytes later; the write time-out follows the phase.
TEST(BootSessionFake, IntelHexPhasesFollowTheByteCount) {
    std::string image = "0123456789ABC\r\n"; // 15 bytes: 15 + 1933 * 45 = 87,000
    const std::string record = ":10000000000102030405060708090A0B0C0D0E0F78\r\n"; // 45 bytes
    for (int i = 0; i < 2100; ++i)
        image += record;
    Rig rig;
    auto a = rig.ports.add("/dev/a");
    std::vector<std::pair<int, std::size_t>> phaseAt; // state, writes done when it was reported
    auto sink = rig.events.sink();
    rig.session = std::make_unique<BootSession>(rig.config(0, image), [&](const LoaderEvent& e) {
        if (e.kind == Kind::Phase) phaseAt.emplace_back(e.value, a->writeCount());
        sink(e);
    });
    rig.session->openPorts({{"a", "/dev/a"}});
    a->push("Please send file\r\n");
    ASSERT_TRUE(rig.bootOn("a"));
    ASSERT_EQ(rig.session->confirm(), ConfirmResult::Sending);
    ASSERT_TRUE(rig.events.waitFinished());

    // Line 1934 brings the count to exactly 87,000: still sending. Line 1935 (87,045) erases;
    // programming starts with the first count above 92,000: line 2046 (92,040).
    ASSERT_EQ(phaseAt.size(), 3u);
    EXPECT_EQ(phaseAt[0], std::make_pair(1, std::size_t{1935}));
    EXPECT_EQ(phaseAt[1], std::make_pair(2, std::size_t{2046}));
    EXPECT_EQ(phaseAt[2].first, 3);
    EXPECT_EQ(rig.session->snapshot().outcome, Outcome::Success);
    std::lock_guard lock(a->mutex);
    EXPECT_EQ(a->writes[0], "0123456789ABC\n");
    EXPECT_EQ(a->timeouts[1934], 1000ms);
    EXPECT_EQ(a->timeouts[1935], 100000ms);
    EXPECT_EQ(a->timeouts[2045], 100000ms);
    EXPECT_EQ(a->timeouts[2046], 3000ms);
}

// A late ERROR, caught by the final drain, makes the transfer a failure; the drain waits 2 s on
// the program's clock.
TEST(BootSessionFake, LateErrorIsAFailure) {
    vk::clock::FakeClock clock;
    vk::clock::ScopedClock use(clock);
    Rig rig;
    auto a = rig.ports.add("/dev/a");
    const auto image = test::hexImage(10);
    auto config = rig.config(0, image);
    config.drainWait = 2000ms;
    rig.start(config, {"/dev/a"});
    a->push("Please send file\r\n");
    ASSERT_TRUE(rig.bootOn("a"));
    {
        std::lock_guard lock(a->mutex);
        a->onWrite = [](FakeLine& line, const std::string& bytes) {
            if (bytes == ":00000001FF\n") line.incoming += "ERROR: checksum\r\n";
        };
    }
    ASSERT_EQ(rig.session->confirm(), ConfirmResult::Sending);
    ASSERT_TRUE(rig.events.waitFinished());
    EXPECT_EQ(rig.session->snapshot().outcome, Outcome::InstrumentError);
    auto messages = rig.events.messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Operation successfull ...\n"), 0);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "\nTransfer interrupted ...\n"), 1);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "ERROR: checksum\r\n"), 1);
    auto sleeps = clock.sleeps();
    EXPECT_NE(std::find(sleeps.begin(), sleeps.end(), 2000ms), sleeps.end());
}

// Start twice in one run with an LF-only image: each transfer starts from zero and succeeds.
TEST(BootSessionFake, SecondTransferStartsClean) {
    TempDir dir;
    test::ContainerContents contents = test::smallContainer();
    contents.images[2] = test::hexImage(30, /*lfOnly=*/true);
    test::writeFile(dir / "vers.dv", test::containerBytes(contents));
    fs::create_directory(dir / "work");
    LoaderState state;
    ASSERT_FALSE(loaderStartup(state, {}, 2, dir / "none.ini", dir / "vers.dv").error);
    FakePorts ports;
    auto a = ports.add("/dev/a");
    for (int run = 0; run < 2; ++run) {
        auto plan = prepareStart(state, 1, 0, dir / "vers.dv", dir / "work");
        ASSERT_FALSE(plan.error);
        EXPECT_EQ(state.typeScope, 2);
        EXPECT_EQ(plan.linkPrompt, TextId::BranchSerie);
        plan.config.opener = ports.opener();
        plan.config.drainWait = 10ms;
        EventRecorder events;
        state.session = std::make_unique<BootSession>(plan.config, events.sink());
        state.session->openPorts({{"a", "/dev/a"}});
        a->push("Please send file\r\n");
        ASSERT_TRUE(events.waitFor([](auto& e) { return isKind(e, Kind::BootOn); }));
        ASSERT_EQ(state.session->confirm(), ConfirmResult::Sending);
        ASSERT_TRUE(events.waitFinished());
        auto progress = events.events();
        auto first =
            std::find_if(progress.begin(), progress.end(), [](auto& e) { return isKind(e, Kind::Progress); });
        ASSERT_NE(first, progress.end());
        EXPECT_LT(first->value, 10) << run;
        EXPECT_EQ(state.session->snapshot().outcome, Outcome::Success) << run;
        EXPECT_EQ(state.session->snapshot().bytesSent, contents.images[2].size());
        state.session.reset(); // its threads end before the recorder goes
    }
    EXPECT_EQ(concat(a->writesCopy()),
              test::sentLines(contents.images[2]) + test::sentLines(contents.images[2]));
    const auto extracted = state.fileCode.path(2);
    EXPECT_TRUE(fs::exists(extracted));
    ASSERT_TRUE(loaderExit(state, {1, 0, 3}, dir / "loader.ini"));
    EXPECT_FALSE(fs::exists(extracted));
    EXPECT_EQ(test::readFile(dir / "loader.ini"), "1\n0\n3\n");
}

TEST(BootSessionFake, StartRefusesAnEmptyOrMissingImage) {
    TempDir dir;
    auto contents = test::smallContainer();
    contents.images[6] = "";
    test::writeFile(dir / "vers.dv", test::containerBytes(contents));
    LoaderState state;
    ASSERT_FALSE(loaderStartup(state, {}, std::nullopt, dir / "none.ini", dir / "vers.dv").error);
    EXPECT_EQ(prepareStart(state, 6, 0, dir / "vers.dv", dir.path()).error, TextId::MauvaisFichierDV);
    EXPECT_FALSE(fs::exists(dir / "dv8-M_1.07.hex"));
    fs::remove(dir / "vers.dv");
    EXPECT_EQ(prepareStart(state, 0, 0, dir / "vers.dv", dir.path()).error, TextId::MauvaisFichierDV);
}

// A refused confirmation leaves the port kept until Stop releases it; Stop then ends the
// session without a transfer.
TEST(BootSessionFake, RefusedConfirmationThenStop) {
    Rig rig;
    auto a = rig.ports.add("/dev/a");
    auto config = rig.config(0, test::hexImage(5));
    rig.start(config, {"/dev/a"});
    a->push("Please send file\r\n");
    ASSERT_TRUE(rig.bootOn("a"));
    test::writeFile(config.imagePath, "changed since Start"); // no longer the container's image
    EXPECT_EQ(rig.session->confirm(), ConfirmResult::ImageUnreadable);
    EXPECT_EQ(confirmMessage(ConfirmResult::ImageUnreadable), TextId::MauvaisFichierDV);
    EXPECT_TRUE(rig.session->portInUse());
    EXPECT_TRUE(a->isOpen());

    rig.session->stop();
    EXPECT_FALSE(rig.session->portInUse());
    EXPECT_FALSE(a->isOpen());
    auto events = rig.events.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, Kind::Finished);
    EXPECT_EQ(events.back().outcome, Outcome::NotStarted);
    EXPECT_TRUE(a->writesCopy().empty());
}

} // namespace
} // namespace vk::loader
