// A 2,000,000-byte definite-length block over loopback TCP: the program's block reader on a
// session, and the streamed reader that the multi-file import writes to a file with, beside a
// plain socket read of the same bytes from the same kind of peer. The goal is at least 90 % of
// the plain read's throughput; the run prints each, and the ratios after them.
#include "instrument/binary_block.h"
#include "instrument/instrument_globals.h"
#include "platform/link/resource_manager.h"

#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Measures how fast the same reply arrives over loopback TCP in three ways. Each benchmark makes
// its own BlockPeer, whose thread answers a command with the prepared reply, then sends "Q\r" per
// iteration and takes in the whole reply before sending the next. The two session benchmarks get
// their connection from openSession, while the plain one uses a bare socket. Each leaves its
// throughput in a global, and main turns these into ratios once all runs are over.
constexpr std::size_t kBlockBytes = 2000000;

// A loopback peer that answers every command ended by '\r' with the same block.
class BlockPeer {
public:
    BlockPeer() {
        const std::string length = std::to_string(kBlockBytes);
        // For 2000000 bytes the length has 7 digits, so the header is "#72000000" and the whole
        // reply 9 + 2000000 + 2 = 2000011 bytes.
        reply_ = "#" + std::to_string(length.size()) + length;
        // As 31 is odd, i * 31 cut to a byte runs through all 256 values, so '\n' and '\r' also
        // occur inside the data and cannot mark its end.
        for (std::size_t i = 0; i < kBlockBytes; ++i)
            reply_.push_back(static_cast<char>(i * 31));
        reply_ += "\n\r";
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 1);
        // The port was left at 0, so the system picked a free one; getsockname reads it back for
        // the clients.
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, because serve() reads listener_ and reply_ without a lock; neither changes
        // while the thread runs.
        thread_ = std::thread([this] { serve(); });
    }
    // The shutdowns come before the join: they end an accept or a recv in which the thread may be
    // blocked, and without them the join could wait forever.
    ~BlockPeer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        if (const int c = conn_.load(); c >= 0) ::shutdown(c, SHUT_RDWR);
        thread_.join();
    }
    int port() const { return port_; }
    std::size_t replySize() const { return reply_.size(); }

private:
    void serve() {
        const int c = ::accept(listener_, nullptr, nullptr);
        if (c < 0) return;
        conn_ = c;
        // Without this, Nagle's algorithm could hold back the short last segment of a reply until
        // earlier data is acknowledged, and that delay would be timed.
        const int one = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        char buf[256];
        for (;;) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            // Commands are counted by their '\r' alone, so one split over two reads still gets one
            // reply, and two in one read get two.
            for (ssize_t i = 0; i < n; ++i)
                if (buf[i] == '\r' && !sendAll(c)) return;
        }
        ::close(c);
    }
    // send may take only part of the data, so it is repeated from the first unsent byte.
    // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that would
    // end the process.
    bool sendAll(int c) {
        std::size_t sent = 0;
        while (sent < reply_.size()) {
            const ssize_t n = ::send(c, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> conn_{-1};
    std::thread thread_;
};

// Throughput of each run in bytes per second, measured around its whole loop.
double g_plain = 0, g_reader = 0, g_streamed = 0;

// Counts only the block's data, not its header or ending, in the same way for the three runs: 500
// iterations in 1 s give 500 x 2000000 = 1e9 bytes per second. An elapsed time of zero gives 0,
// which main treats as no result.
double rate(std::int64_t iterations, std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() > 0 ? static_cast<double>(iterations) * kBlockBytes / elapsed.count() : 0;
}

// A session of the program on the peer (an Ethernet link); null when it cannot be opened.
std::unique_ptr<vk::link::Session> openSession(const BlockPeer& peer) {
    vk::instrument::instrumentGlobals().IdRessource = vk::instrument::kInterfaceEthernet;
    // The manager ends with this function, while the session goes on in the caller's hands.
    vk::link::ResourceManager rm;
    std::unique_ptr<vk::link::Session> session;
    if (rm.open("TCPIP0::127.0.0.1::" + std::to_string(peer.port()) + "::SOCKET", session) < 0)
        return nullptr;
    return session;
}

void BM_PlainSocketRead(benchmark::State& state) {
    BlockPeer peer;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(peer.port()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        state.SkipWithError("cannot connect");
        return;
    }
    // Sized for the complete reply, header and ending included, so that nothing is left in the
    // socket to be mistaken for the next answer.
    std::vector<char> buffer(peer.replySize());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ::send(fd, "Q\r", 2, 0);
        std::size_t got = 0;
        while (got < buffer.size()) {
            const ssize_t n = ::recv(fd, buffer.data() + got, buffer.size() - got, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    // The library may call the function several times with growing iteration counts; each call
    // overwrites the global, so the last one counts.
    g_plain = rate(state.iterations(), start);
    ::close(fd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBlockBytes));
}

void BM_BlockReaderOnSession(benchmark::State& state) {
    BlockPeer peer;
    // Declared after the peer and therefore destroyed before it, so the connection's user goes
    // first.
    auto session = openSession(peer);
    if (!session) {
        state.SkipWithError("cannot open the session");
        return;
    }
    std::vector<std::uint8_t> buffer(2005000);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        session->write("Q\r");
        std::size_t count = 0;
        const auto s = vk::instrument::dvDRL9676_Read_Binary_Data(*session, buffer, count);
        // This reader's count must be the data plus two, 2000002, as many extra bytes as the
        // "\n\r" that ends the reply.
        if (s < 0 || count != kBlockBytes + 2) state.SkipWithError("block read failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    g_reader = rate(state.iterations(), start);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBlockBytes));
}

// The streamed block reader, each piece written to a file as the multi-file import does.
void BM_StreamedBlockToFile(benchmark::State& state) {
    BlockPeer peer;
    auto session = openSession(peer);
    if (!session) {
        state.SkipWithError("cannot open the session");
        return;
    }
    char pattern[] = "/tmp/vkdoran-bench-XXXXXX";
    // The name is removed right after the file is made; the open descriptor keeps the storage
    // until it is closed, so nothing stays behind in the folder.
    const int fd = ::mkstemp(pattern);
    if (fd < 0) {
        state.SkipWithError("cannot make a file");
        return;
    }
    ::unlink(pattern);
    const auto start = std::chrono::steady_clock::now();
    // Going back to the start makes each iteration overwrite the same 2000000 bytes instead of
    // growing the file.
    for (auto _ : state) {
        ::lseek(fd, 0, SEEK_SET);
        session->write("Q\r");
        std::size_t length = 0;
        // A short or failed write makes the callback return false. Unlike the count of the other
        // reader, the length here must be the data alone.
        const auto s = vk::instrument::readBlockStreamed(
            *session, kBlockBytes,
            [fd](std::span<const std::uint8_t> piece) {
                return ::write(fd, piece.data(), piece.size()) == static_cast<ssize_t>(piece.size());
            },
            length);
        if (s != 0 || length != kBlockBytes) state.SkipWithError("block read failed");
    }
    g_streamed = rate(state.iterations(), start);
    ::close(fd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBlockBytes));
}

} // namespace

// Wall time is used because much of the work is waiting for the peer's thread, which the CPU time
// of the calling thread would not show.
BENCHMARK(BM_PlainSocketRead)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_BlockReaderOnSession)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_StreamedBlockToFile)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A rate stays 0 when its benchmark was filtered out or could not start; the test then also
    // avoids a division by zero.
    if (g_plain > 0 && g_reader > 0)
        std::printf("plain socket read %.1f MB/s, block reader %.1f MB/s: ratio %.2f (goal >= 0.90)\n",
                    g_plain / 1e6, g_reader / 1e6, g_reader / g_plain);
    if (g_plain > 0 && g_streamed > 0)
        std::printf("streamed to a file %.1f MB/s: ratio %.2f (goal >= 0.90)\n", g_streamed / 1e6,
                    g_streamed / g_plain);
    return 0;
}
