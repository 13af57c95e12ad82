// The file server against peers that break off, race, flood or linger: Python's ftplib and raw
// sockets on the loopback network while this thread's event loop turns.
#include "instrument/ftp/ftp_server_fixture.h"
#include "platform/clock/clock.h"

#include <QJsonArray>
#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The `__has_feature` test is nested because a compiler without it could not parse the call, even
// behind `&&`. GCC announces the sanitizer through `__SANITIZE_ADDRESS__` instead; should both
// apply, the two identical definitions are allowed.
#define VK_FTP_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VK_FTP_TEST_ASAN 1
#endif
#ifdef VK_FTP_TEST_ASAN
// The sanitizer run-time's count of live heap bytes (its own header is not shipped with every
// compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vk::instrument::ftp {
namespace {

using namespace ftptest;

// Bytes this process holds on its heap right now.
std::size_t liveHeapBytes() {
#ifdef VK_FTP_TEST_ASAN
    // The sanitizer replaces the allocator, so glibc's own figures would not describe this heap.
    return __sanitizer_get_current_allocated_bytes();
#else
    const auto m = mallinfo2();
    // glibc counts large blocks that it maps directly in `hblkhd`, apart from `uordblks`. Without
    // that term, one huge buffer could go unnoticed.
    return m.uordblks + m.hblkhd;
#endif
}

// A raw control connection to the server, read while the event loop turns.
class RawClient {
public:
    // The server runs in this same thread, yet the blocking connect returns: the kernel completes
    // it from the listen queue before the server accepts.
    explicit RawClient(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    }
    ~RawClient() { ::close(fd_); }
    // A copy would close the same descriptor twice.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    void send(const std::string& line) {
        const std::string l = line + "\r\n";
        // MSG_NOSIGNAL turns a write to a closed connection into a failed check instead of a
        // SIGPIPE that would end the test program. A failed ASSERT leaves this function only, not
        // the calling test.
        ASSERT_EQ(::send(fd_, l.data(), l.size(), MSG_NOSIGNAL), static_cast<ssize_t>(l.size()));
    }
    // The next reply line (without CR LF); empty when the connection ended first or nothing came
    // within a generous time.
    std::string line() {
        // Several replies may arrive in one read. What follows the first line feed stays in `got_`
        // for the next call, so replies come out one at a time and in order.
        pump([this] { return got_.find('\n') != std::string::npos; });
        const auto end = got_.find('\n');
        if (end == std::string::npos) return {};
        std::string l = got_.substr(0, end);
        got_.erase(0, end + 1);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        return l;
    }
    // Whether the server ended the connection (within a generous time).
    bool ended() {
        pump([this] { return ended_; });
        return ended_;
    }

private:
    // Turns the event loop and reads in alternation until `done` holds, the connection ends or 30
    // seconds pass. The server needs this thread to answer, so the read must not block. The
    // deadline uses the real steady clock, so it still works in tests that install a FakeClock.
    template <typename Done> void pump(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && !ended_ && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            char buf[4096];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) got_.append(buf, static_cast<std::size_t>(n));
            // Zero means the peer closed in order. EAGAIN and EINTR only mean nothing was read
            // this time; other errors, such as a reset, count as an end too.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) ended_ = true;
        }
    }

    int fd_;
    bool ended_ = false;
    std::string got_;
};

TEST_F(FtpServerTest, AStoreCutByAResetFailsAndKeepsTheOldFile) {
    const auto old = randomBytes(4000, 7);
    writeFile(served_ / "keep.bin", old);
    const auto r = python("resetStore");
    EXPECT_TRUE(r["start"].toString().startsWith("150"));
    const auto end = r["end"].toString();
    // Either failure reply is accepted; what matters is that the store is not reported as complete
    // and, below, that the old bytes survive.
    EXPECT_TRUE(end.startsWith("426") || end.startsWith("451")) << end.toStdString();
    EXPECT_EQ(r["quit"].toString(), "221 Goodbye");
    EXPECT_EQ(readFile(served_ / "keep.bin"), old);
    // No temporary left behind.
    for (const auto& e : fs::directory_iterator(served_))
        EXPECT_EQ(e.path().filename(), "keep.bin");
}

TEST_F(FtpServerTest, ARetrieveSendsTheFileItCheckedEvenWhenItIsSwappedForALink) {
    const std::string plain(100000, 'p');
    writeFile(served_ / "plain.bin", plain);
    writeFile(work_ / "secret.txt", "outside the served folder");
    // The long stall time-out leaves the client time to pause in mid-transfer. The restart comes
    // before the client runs, because `python` passes on the port the server has at that moment.
    restart(30000);
    const auto r = python("swapRetr");
    EXPECT_TRUE(r["start"].toString().startsWith("150")) << r["start"].toString().toStdString();
    EXPECT_EQ(r["data"].toString().toStdString(), plain);
    EXPECT_EQ(r["end"].toString(), "226 Transfer complete");
    EXPECT_EQ(r["quit"].toString(), "221 Goodbye");
}

TEST_F(FtpServerTest, LinksAndFoldersAreNeitherListedNorRetrievedNorStoredThrough) {
    writeFile(work_ / "secret.txt", "outside");
    fs::create_symlink(work_ / "secret.txt", served_ / "link.txt");
    fs::create_directory(served_ / "folder");
    writeFile(served_ / "plain.txt", "inside");
    RawClient c(server_.port());
    // The greeting has to be read first, or each later check would see the reply to the command
    // before it.
    EXPECT_EQ(c.line().substr(0, 3), "220");
    c.send("USER guestuser");
    EXPECT_EQ(c.line(), "331 Guest login ok.");
    c.send("PASS guestuser");
    EXPECT_EQ(c.line(), "230 Logged on.");
    // One connection serves the whole list, so a refusal must neither end the session nor add a
    // reply line. No data connection was set up, so the 550 has to come without one.
    for (const char* command : {"RETR link.txt", "RETR folder", "LIST link.txt", "LIST folder",
                                "STOR link.txt", "STOR folder", "RETR .", "STOR .."}) {
        c.send(command);
        EXPECT_EQ(c.line().substr(0, 3), "550") << command;
    }
    // Proves that `STOR link.txt` did not write through the link.
    EXPECT_EQ(readFile(work_ / "secret.txt"), "outside");
}

TEST_F(FtpServerTest, NamesKeepTheirBytes) {
    const auto r = python("byteNames");
    EXPECT_EQ(r["storE9"].toString(), "226 Transfer complete.");
    EXPECT_EQ(r["storE8"].toString(), "226 Transfer complete.");
    EXPECT_EQ(r["retr"].toString(), "226 Transfer complete");
    EXPECT_EQ(r["retrData"].toString(), "first");
    // 0xE9 and 0xE8 are single bytes that are not valid UTF-8 here. A server converting names
    // through UTF-8 could merge or change them; two distinct files with their own contents rule
    // that out.
    EXPECT_EQ(readFile(served_ / "caf\xe9.bin"), "first");
    EXPECT_EQ(readFile(served_ / "caf\xe8.bin"), "second");
    EXPECT_EQ(r["nlst"].toArray(),
              QJsonArray({QString::fromLatin1("caf\xe8.bin"), QString::fromLatin1("caf\xe9.bin")}));
    ASSERT_EQ(r["listLines"].toArray().size(), 1);
    EXPECT_TRUE(r["listLines"].toArray()[0].toString().endsWith(QString::fromLatin1(" caf\xe8.bin")));
}

TEST_F(FtpServerTest, RepliesLeftUnreadStopTheCommandsThenCloseTheConnection) {
    const auto r = python("replyBacklog");
    EXPECT_EQ(r["banner"].toString(), "220 KORVAL VK-DORAN FTP Service.");
    EXPECT_TRUE(r["stalled"].toBool()) << "sent " << r["sent"].toDouble();
    EXPECT_TRUE(r["closed"].toBool());
    // The server goes on serving.
    RawClient c(server_.port());
    EXPECT_EQ(c.line().substr(0, 3), "220");
    c.send("NOOP");
    EXPECT_EQ(c.line(), "200 Command okay");
}

TEST_F(FtpServerTest, ALongCommandLineDuringAStoreIsNeverHeldAndAnswered500AfterTheStore) {
    restart(60000);
    // Taken after the restart, so that the cost of starting the server is not counted.
    const std::size_t before = liveHeapBytes();
    // Starting at `before` keeps `peak - before` from wrapping below zero, as both are unsigned.
    std::size_t peak = before;
    // Heap use is sampled between turns of the event loop, so a line being gathered over many
    // turns would show up in the peak.
    const auto r = python("longLineDuringStore", [&] { peak = std::max(peak, liveHeapBytes()); });
    EXPECT_TRUE(r["start"].toString().startsWith("150"));
    EXPECT_EQ(r["end"].toString(), "226 Transfer complete.");
    EXPECT_TRUE(r["long"].toString().startsWith("500")) << r["long"].toString().toStdString();
    EXPECT_EQ(r["noop"].toString(), "200 Command okay");
    EXPECT_EQ(readFile(served_ / "slow.bin"), std::string(1000, 'd') + std::string(1000, 'e'));
    // 64 MB went by on the control connection; far less than that was ever held.
    EXPECT_LT(peak - before, 16u * 1024 * 1024);
}

TEST_F(FtpServerTest, AConnectionIdleForTheTimeOutIsClosed) {
    clock::FakeClock fake;
    // Installed before the client connects, so the connection's idle time is measured on the fake
    // clock from its start.
    const clock::ScopedClock scoped(fake);
    RawClient c(server_.port());
    EXPECT_EQ(c.line().substr(0, 3), "220");
    c.send("NOOP");
    EXPECT_EQ(c.line(), "200 Command okay");
    // Ten seconds short of the limit the connection must still answer. The default settings give
    // the limit, as the fixture does not change it.
    fake.advance(std::chrono::seconds(FtpSettings{}.idleTimeoutSeconds - 10));
    c.send("NOOP");
    EXPECT_EQ(c.line(), "200 Command okay");
    fake.advance(std::chrono::seconds(FtpSettings{}.idleTimeoutSeconds + 1));
    // The client sends nothing here; waiting for the line turns the event loop, which lets the
    // server notice the time-out.
    EXPECT_EQ(c.line().substr(0, 3), "421");
    EXPECT_TRUE(c.ended());
}

TEST_F(FtpServerTest, WithEveryPlaceTakenANewConnectionReplacesTheLongestIdle) {
    clock::FakeClock fake;
    const clock::ScopedClock scoped(fake);
    // Held by pointer because RawClient can be neither copied nor moved.
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawClient>(server_.port()));
        EXPECT_EQ(held.back()->line().substr(0, 3), "220");
        // Reading the greeting before moving the clock ties each connection to its own second:
        // they start at 0, 1, 2 and 3, and the clock then stands at 4.
        fake.advance(std::chrono::seconds(1));
    }
    // The second one spoke last: the first is the longest idle.
    held[1]->send("NOOP");
    // Waiting for the reply makes sure the command has counted before the fifth client arrives.
    // The idle times are then 4, 0, 2 and 1 seconds, so the first connection is the one to go.
    EXPECT_EQ(held[1]->line(), "200 Command okay");
    RawClient fifth(server_.port());
    EXPECT_EQ(fifth.line().substr(0, 3), "220");
    EXPECT_EQ(held[0]->line().substr(0, 3), "421");
    EXPECT_TRUE(held[0]->ended());
    // The other three must still answer, which shows that one place was freed and no more.
    for (int i = 1; i < 4; ++i) {
        held[static_cast<std::size_t>(i)]->send("NOOP");
        EXPECT_EQ(held[static_cast<std::size_t>(i)]->line(), "200 Command okay") << i;
    }
    fifth.send("NOOP");
    EXPECT_EQ(fifth.line(), "200 Command okay");
}

} // namespace
} // namespace vk::instrument::ftp
