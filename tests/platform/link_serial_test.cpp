// Serial sessions against a socat pty pair: the read-ending rules, speed and flow settings, flush,
// and XON/XOFF through flushes and drains.
#include "platform/link/resource_manager.h"
#include "platform/link/serial_ports.h"
#include "platform/link/session.h"
#include "sim/instrument_harness.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace vk::link;

namespace {

// Which calls of tcsetattr fail (with EIO): those that switch XON/XOFF output control off, or on.
enum class FailingLineSetting { None, XonXoffOff, XonXoffOn };
std::atomic<FailingLineSetting> failingLineSetting{FailingLineSetting::None};

} // namespace

// Every tcsetattr of this test program comes here first: a test can make a line setting fail.
extern "C" int tcsetattr(int fd, int action, const struct termios* t) noexcept {
    using Real = int (*)(int, int, const struct termios*);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "tcsetattr"));
    const auto failing = failingLineSetting.load();
    const bool xonXoff = (t->c_iflag & IXON) != 0;
    if ((failing == FailingLineSetting::XonXoffOff && !xonXoff) ||
        (failing == FailingLineSetting::XonXoffOn && xonXoff)) {
        errno = EIO;
        return -1;
    }
    return real(fd, action, t);
}

namespace {

constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;

class SerialLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!vk::testing::SocatPair::available()) GTEST_SKIP() << "socat is not installed";
        pair_ = std::make_unique<vk::testing::SocatPair>();
        ASSERT_TRUE(pair_->ok());
        override_ = std::make_unique<ScopedSerialPortOverride>(950, pair_->programEnd());
        ASSERT_EQ(openResource("ASRL950", session_), kSuccess);
        peer_ = ::open(pair_->peerEnd().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(peer_, 0);
        termios t{};
        ::tcgetattr(peer_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(peer_, TCSANOW, &t);
    }
    void TearDown() override {
        session_.reset();
        if (peer_ >= 0) ::close(peer_);
    }

    void peerSends(const std::string& bytes) {
        ASSERT_EQ(::write(peer_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Waits until the bytes have crossed the pair.
    static void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }
    // What the peer has received by now.
    std::string peerReceived() {
        settle();
        std::string bytes;
        pollfd p{peer_, POLLIN, 0};
        char buffer[256];
        while (::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0) {
            const ssize_t n = ::read(peer_, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }

    // A reply judged bad, drained while the line setting `failing` fails.
    void drainARefusedReplyWhile(FailingLineSetting failing) {
        peerSends("REFUSED");
        settle();
        failingLineSetting = failing;
        session_->drainAndFlush();
        failingLineSetting = FailingLineSetting::None;
    }

    termios deviceSettings() const {
        termios t{};
        const int fd = ::open(pair_->programEnd().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        ::tcgetattr(fd, &t);
        ::close(fd);
        return t;
    }

    std::unique_ptr<vk::testing::SocatPair> pair_;
    std::unique_ptr<ScopedSerialPortOverride> override_;
    std::unique_ptr<Session> session_;
    int peer_ = -1;
};

TEST_F(SerialLinkTest, OpensAsSerialWithTheDefaults) {
    EXPECT_EQ(session_->interfaceType(), InterfaceType::Serial);
    EXPECT_EQ(session_->resourceName(), "ASRL950");
    const auto a = session_->attributes();
    EXPECT_EQ(a.timeoutMs, 2000);
    EXPECT_EQ(a.termChar, 10);
    EXPECT_EQ(a.serialEndIn, SerialEndIn::TermChar);
    EXPECT_FALSE(a.suppressEnd);
    EXPECT_EQ(a.baudRate, 9600u);
}

TEST_F(SerialLinkTest, ReadEndsAtTheTerminationCharacterAndKeepsWhatFollows) {
    session_->setTermChar(13);
    peerSends("ID1\rID2\r");
    settle();
    std::string text;
    EXPECT_EQ(session_->read(text, 50), kSuccess);
    EXPECT_EQ(text, "ID1\r");
    EXPECT_EQ(session_->read(text, 50), kSuccess);
    EXPECT_EQ(text, "ID2\r");
}

TEST_F(SerialLinkTest, CountReachedIsAWarningAndTheRestStaysForTheNextRead) {
    session_->setTermChar(13);
    peerSends("ABCDEFGH\r");
    settle();
    std::string text;
    EXPECT_EQ(session_->read(text, 4), kSuccessMaxCount);
    EXPECT_EQ(text, "ABCD");
    EXPECT_EQ(session_->read(text, 50), kSuccess);
    EXPECT_EQ(text, "EFGH\r");
}

TEST_F(SerialLinkTest, TimeOutReportsThePartialBytes) {
    session_->setTermChar(13);
    session_->setTimeout(200);
    peerSends("ABC");
    std::string text;
    EXPECT_EQ(session_->read(text, 10), kErrorTimeout);
    EXPECT_EQ(text, "ABC");
}

TEST_F(SerialLinkTest, SuppressionOrEndInNoneIgnoresTheTerminationCharacter) {
    session_->setTermChar(13);
    session_->setTimeout(300);
    std::string text;
    // Suppression on: only the count ends the read.
    session_->setSuppressEnd(true);
    peerSends("A\rB\rC");
    settle();
    EXPECT_EQ(session_->read(text, 5), kSuccessMaxCount);
    EXPECT_EQ(text, "A\rB\rC");
    // END-in none: the same.
    session_->setSuppressEnd(false);
    session_->setSerialEndIn(SerialEndIn::None);
    peerSends("D\rE");
    EXPECT_EQ(session_->read(text, 10), kErrorTimeout);
    EXPECT_EQ(text, "D\rE");
    // Back on: the read ends at the carriage return again.
    session_->setSerialEndIn(SerialEndIn::TermChar);
    peerSends("F\rG");
    settle();
    EXPECT_EQ(session_->read(text, 10), kSuccess);
    EXPECT_EQ(text, "F\r");
}

TEST_F(SerialLinkTest, EnabledTerminationCharacterGivesItsWarning) {
    session_->setSerialEndIn(SerialEndIn::None);
    session_->setTermChar(';');
    session_->setTermCharEnabled(true);
    peerSends("A,B;C");
    settle();
    std::string text;
    EXPECT_EQ(session_->read(text, 50), kSuccessTermChar);
    EXPECT_EQ(text, "A,B;");
}

TEST_F(SerialLinkTest, SpeedAndFlowSettingsReachTheDevice) {
    struct Case {
        std::uint32_t baud;
        speed_t code;
        FlowControl flow;
    };
    for (const Case c :
         {Case{921600, B921600, FlowControl::RtsCts}, Case{38400, B38400, FlowControl::XonXoff},
          Case{115200, B115200, FlowControl::None}}) {
        ASSERT_EQ(session_->setBaudRate(c.baud), kSuccess);
        ASSERT_EQ(session_->setFlowControl(c.flow), kSuccess);
        const termios t = deviceSettings();
        EXPECT_EQ(::cfgetospeed(&t), c.code) << c.baud;
        EXPECT_EQ(::cfgetispeed(&t), c.code) << c.baud;
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.flow == FlowControl::RtsCts) << c.baud;
        EXPECT_EQ((t.c_iflag & IXON) != 0, c.flow == FlowControl::XonXoff) << c.baud;
        EXPECT_EQ((t.c_iflag & IXOFF) != 0, c.flow == FlowControl::XonXoff) << c.baud;
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    }
    // An unknown speed is refused and the old one stays.
    EXPECT_EQ(session_->setBaudRate(12345), kErrorInvalidValue);
    EXPECT_EQ(session_->attributes().baudRate, 115200u);
    const termios t = deviceSettings();
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B115200));
}

TEST_F(SerialLinkTest, FlushDropsPendingInput) {
    session_->setTermChar(13);
    peerSends("OLD1\rOLD2\r");
    settle();
    std::string text;
    ASSERT_EQ(session_->read(text, 50), kSuccess);
    EXPECT_EQ(text, "OLD1\r");
    peerSends("OLD3\r");
    settle();
    EXPECT_EQ(session_->flush(kFlushAllInput), kSuccess);
    peerSends("NEW\r");
    EXPECT_EQ(session_->read(text, 50), kSuccess);
    EXPECT_EQ(text, "NEW\r");
}

TEST_F(SerialLinkTest, AnXoffHoldsOutputThroughEveryFlushButNotThroughADrain) {
    ASSERT_EQ(session_->setFlowControl(FlowControl::XonXoff), kSuccess);
    ASSERT_EQ(session_->setTimeout(100), kSuccess);
    peerSends(std::string(1, kXoff));
    settle();
    // Discarding input or output is not an XON: the instrument asked us to stop.
    for (const unsigned mask : {kFlushReceive, kFlushAllInput, kDiscardTransmit, kDiscardWriteBuffer}) {
        ASSERT_EQ(session_->flush(mask), kSuccess) << mask;
        std::size_t written = 1;
        EXPECT_EQ(session_->write("A", &written), kErrorTimeout) << mask;
        EXPECT_EQ(written, 0u) << mask;
    }
    EXPECT_EQ(peerReceived(), "");
    // A drain after a refused reply restarts it: the XOFF may have been among the refused bytes.
    session_->drainAndFlush();
    EXPECT_EQ(session_->write("B"), kSuccess);
    EXPECT_EQ(peerReceived(), "B");
}

TEST_F(SerialLinkTest, FlowControlBytesAreNotReadAsDataAcrossFlushes) {
    ASSERT_EQ(session_->setFlowControl(FlowControl::XonXoff), kSuccess);
    ASSERT_EQ(session_->setTimeout(0), kSuccess);
    // The peer streams XOFF and XON while input is discarded and read again and again.
    std::atomic<bool> streaming{true};
    std::atomic<std::size_t> streamed{0};
    std::thread stream([&] {
        const char pair[] = {kXoff, kXon};
        while (streaming && ::write(peer_, pair, sizeof pair) == static_cast<ssize_t>(sizeof pair))
            streamed += sizeof pair;
        streaming = false;
    });
    constexpr std::size_t kStreamBytes = 200000;
    std::size_t taken = 0;
    std::string text;
    while (streaming && streamed < kStreamBytes) {
        session_->flush(kFlushReceive);
        session_->read(text, 64);
        taken += text.size();
    }
    streaming = false;
    stream.join();
    EXPECT_GE(streamed, kStreamBytes);
    peerSends(std::string(1, kXon));
    settle();
    session_->read(text, 64);
    taken += text.size();
    EXPECT_EQ(taken, 0u);
    // After the last XON output runs.
    ASSERT_EQ(session_->setTimeout(1000), kSuccess);
    EXPECT_EQ(session_->write("A"), kSuccess);
    EXPECT_EQ(peerReceived(), "A");
}

TEST_F(SerialLinkTest, ALineSettingThatFailsInADrainIsReportedAndTheLineSetAgain) {
    ASSERT_EQ(session_->setFlowControl(FlowControl::XonXoff), kSuccess);
    for (const auto failing : {FailingLineSetting::XonXoffOff, FailingLineSetting::XonXoffOn}) {
        const int which = static_cast<int>(failing);
        drainARefusedReplyWhile(failing);
        // The next transfer reports the failure and sets the line again as the attributes say.
        EXPECT_EQ(session_->write("A"), kErrorIo) << which;
        EXPECT_NE(deviceSettings().c_iflag & IXON, 0u) << which;
        EXPECT_EQ(session_->write("B"), kSuccess) << which;
        EXPECT_EQ(peerReceived(), "B") << which;
    }
}

TEST_F(SerialLinkTest, ADrainAfterAFailedLineSettingStillDrainsAndKeepsTheFailureForTheNextTransfer) {
    ASSERT_EQ(session_->setFlowControl(FlowControl::XonXoff), kSuccess);
    for (const auto failing : {FailingLineSetting::XonXoffOff, FailingLineSetting::XonXoffOn}) {
        const int which = static_cast<int>(failing);
        drainARefusedReplyWhile(failing);
        // A second reply judged bad: the drain reads it away whole, whatever failed before it.
        peerSends("OLD REPLY\n");
        settle();
        EXPECT_EQ(session_->drainAndFlush(), 10u) << which;
        // The failure is still told, once, by the next transfer, which sets the line again.
        EXPECT_EQ(session_->write("A"), kErrorIo) << which;
        EXPECT_NE(deviceSettings().c_iflag & IXON, 0u) << which;
        EXPECT_EQ(session_->write("B"), kSuccess) << which;
        EXPECT_EQ(peerReceived(), "B") << which;
        // Nothing of the refused reply is read as the next one.
        peerSends("NEW\n");
        std::string text;
        EXPECT_EQ(session_->read(text, 50), kSuccess) << which;
        EXPECT_EQ(text, "NEW\n") << which;
    }
}

TEST_F(SerialLinkTest, WritesReachThePeerAndClosedSessionsRefuse) {
    EXPECT_EQ(session_->write("\r*IDN?\r"), kSuccess);
    settle();
    char buffer[16] = {};
    const ssize_t n = ::read(peer_, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "\r*IDN?\r");
    EXPECT_EQ(session_->close(), kSuccess);
    std::string text;
    EXPECT_EQ(session_->write("x"), kErrorInvalidSession);
    EXPECT_EQ(session_->read(text, 5), kErrorInvalidSession);
    EXPECT_EQ(session_->close(), kErrorInvalidSession);
}

} // namespace
