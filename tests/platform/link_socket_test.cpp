// TCP and UDP sessions against loopback peers run by the test: message ends, count, time-out,
// suppression, termination character, flush, lost connection, reachability.
#include "platform/link/resource_manager.h"
#include "platform/link/session.h"
#include "platform/link/socket_session.h"
#include "support/loopback.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vk::link;
using vk::testing::boundSocket;

namespace {

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class TcpLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        listener_ = boundSocket(SOCK_STREAM, port_);
        ASSERT_EQ(::listen(listener_, 2), 0);
        resource_ = "TCPIP0::127.0.0.1::" + std::to_string(port_) + "::SOCKET";
        ASSERT_EQ(openResource(resource_, session_), kSuccess);
        peer_ = ::accept(listener_, nullptr, nullptr);
        ASSERT_GE(peer_, 0);
    }
    void TearDown() override {
        session_.reset();
        if (peer_ >= 0) ::close(peer_);
        ::close(listener_);
    }
    void peerSends(const std::string& bytes) {
        ASSERT_EQ(::send(peer_, bytes.data(), bytes.size(), 0), (ssize_t)bytes.size());
    }

    int listener_ = -1;
    int peer_ = -1;
    std::uint16_t port_ = 0;
    std::string resource_;
    std::unique_ptr<Session> session_;
};

TEST_F(TcpLinkTest, AMessageEndsAtTheEndOfWhatArrived) {
    EXPECT_EQ(session_->interfaceType(), InterfaceType::Tcpip);
    ASSERT_EQ(session_->write("\r*IDN?\r"), kSuccess);
    char buffer[16] = {};
    EXPECT_EQ(::recv(peer_, buffer, sizeof buffer, 0), 7);
    peerSends("DRL2672,V1.12\n\r");
    std::string text;
    EXPECT_EQ(session_->read(text, 50), kSuccess);
    EXPECT_EQ(text, "DRL2672,V1.12\n\r");
}

TEST_F(TcpLinkTest, CountReachedKeepsTheRestAndTheEndFollowsIt) {
    peerSends("#41000");
    pause(50);
    std::string text;
    EXPECT_EQ(session_->read(text, 2), kSuccessMaxCount);
    EXPECT_EQ(text, "#4");
    EXPECT_EQ(session_->read(text, 50), kSuccess);
    EXPECT_EQ(text, "1000");
}

TEST_F(TcpLinkTest, SuppressionWaitsForTheCountAndTimesOutWithThePartialBytes) {
    session_->setSuppressEnd(true);
    session_->setTimeout(300);
    peerSends("AB");
    std::thread later([&] {
        pause(50);
        peerSends("CD");
    });
    std::string text;
    EXPECT_EQ(session_->read(text, 4), kSuccessMaxCount);
    EXPECT_EQ(text, "ABCD");
    later.join();
    peerSends("EFG");
    EXPECT_EQ(session_->read(text, 10), kErrorTimeout);
    EXPECT_EQ(text, "EFG");
    // Suppression off again: the end of the message ends the read.
    session_->setSuppressEnd(false);
    peerSends("HI");
    EXPECT_EQ(session_->read(text, 10), kSuccess);
    EXPECT_EQ(text, "HI");
}

TEST_F(TcpLinkTest, EnabledTerminationCharacterEndsAReadUnderSuppression) {
    session_->setSuppressEnd(true);
    session_->setTermChar(10);
    session_->setTermCharEnabled(true);
    peerSends("FILE1.TRC\nFILE2");
    std::string text;
    EXPECT_EQ(session_->read(text, 100), kSuccessTermChar);
    EXPECT_EQ(text, "FILE1.TRC\n");
}

TEST_F(TcpLinkTest, FlushDropsPendingInput) {
    peerSends("OLD1OLD2");
    pause(50);
    std::string text;
    EXPECT_EQ(session_->read(text, 4), kSuccessMaxCount);
    peerSends("OLD3");
    pause(50);
    EXPECT_EQ(session_->flush(kFlushReceive), kSuccess);
    peerSends("NEW");
    EXPECT_EQ(session_->read(text, 50), kSuccess);
    EXPECT_EQ(text, "NEW");
}

TEST_F(TcpLinkTest, SerialAttributesAreNotSupportedAndAPeerThatLeavesIsReported) {
    EXPECT_EQ(session_->setBaudRate(115200), kErrorNotSupported);
    EXPECT_EQ(session_->setFlowControl(FlowControl::RtsCts), kErrorNotSupported);
    ::close(peer_);
    peer_ = -1;
    std::string text;
    EXPECT_EQ(session_->read(text, 10), kErrorConnectionLost);
}

TEST_F(TcpLinkTest, ALongWriteWaitsForThePeerAndAStalledOrGonePeerEndsIt) {
    // 8 MiB is more than both socket buffers hold: the session must wait for room more than once.
    const std::vector<std::uint8_t> block(8u << 20, 0x5A);
    std::size_t received = 0;
    std::thread reader([&] {
        std::vector<char> buffer(64 * 1024);
        while (received < block.size()) {
            const ssize_t n = ::recv(peer_, buffer.data(), buffer.size(), 0);
            if (n <= 0) break;
            received += static_cast<std::size_t>(n);
        }
    });
    session_->setTimeout(5000);
    std::size_t written = 0;
    EXPECT_EQ(session_->write(block, &written), kSuccess);
    reader.join();
    EXPECT_EQ(written, block.size());
    EXPECT_EQ(received, block.size());

    // Nobody reads: the write times out with what went out counted. The peer's small receive
    // buffer keeps loopback's buffer growth from swallowing the whole block.
    const int small = 4096;
    ::setsockopt(peer_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    const std::vector<std::uint8_t> bigger(32u << 20, 0xA5);
    session_->setTimeout(200);
    EXPECT_EQ(session_->write(bigger, &written), kErrorTimeout);
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, bigger.size());

    // The peer leaves: the next write reports the lost connection, not a time-out.
    ::close(peer_);
    peer_ = -1;
    pause(50);
    Status s = kSuccess;
    for (int i = 0; i < 4 && s >= 0; ++i) s = session_->write(block, &written);
    EXPECT_EQ(s, kErrorConnectionLost);
}

TEST(TcpReachable, AnswersForAListeningPortOnly) {
    std::uint16_t port = 0;
    const int listener = boundSocket(SOCK_STREAM, port);
    ::listen(listener, 1);
    EXPECT_TRUE(tcpReachable("127.0.0.1", port, 2000));
    ::close(listener);
    EXPECT_FALSE(tcpReachable("127.0.0.1", port, 2000));
    std::unique_ptr<Session> session;
    EXPECT_LT(openResource("TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET", session), 0);
    EXPECT_FALSE(session);
}

TEST(UdpLink, OneDatagramPerReadAndTheRestOfALongOneIsDropped) {
    std::uint16_t peerPort = 0;
    const int peer = boundSocket(SOCK_DGRAM, peerPort);
    std::unique_ptr<Session> session;
    ASSERT_EQ(openResource("UDP0::127.0.0.1::" + std::to_string(peerPort) + "::SOCKET", session), kSuccess);
    session->setTimeout(500);
    ASSERT_EQ(session->write("/indicScope"), kSuccess);
    char buffer[64] = {};
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n = ::recvfrom(peer, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "/indicScope");
    for (const std::string d : {"125,130,140,150", "SECOND"})
        ::sendto(peer, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
    pause(50);
    std::string text;
    EXPECT_EQ(session->read(text, 7), kSuccessMaxCount);
    EXPECT_EQ(text, "125,130");
    EXPECT_EQ(session->read(text, 500), kSuccess);
    EXPECT_EQ(text, "SECOND");
    EXPECT_EQ(session->read(text, 500), kErrorTimeout);
    ::close(peer);
}

} // namespace
