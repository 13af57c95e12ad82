// Retrieving a 50 MB file from the file server over loopback, beside a plain socket copy of the
// same file (read from disk, written to a socket, read to the end) in the same run. The goal is
// at least 90 % of the plain copy's rate. CPU times are the whole process's (every thread), so
// they compare the CPU spent per byte; the server's event loop waits in poll() as in the program.
#include "bench_clock.h"
#include "instrument/ftp/ftp_server.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Compares two ways of moving one file between threads of this process. folder() makes the file
// once, and both benchmarks receive it through drain(), so the receiving side costs the same. In
// the plain copy a second thread sends while the benchmark's thread receives; in the FTP run the
// roles turn round, with the client on a second thread and the server served by the event loop on
// the benchmark's thread. A Timed object in each iteration adds to the totals from which main
// computes the ratios.
constexpr std::size_t kFileSize = 50u * 1024 * 1024;
constexpr std::size_t kBuffer = 256 * 1024;

// Both statics live until the program ends, when QTemporaryDir removes the folder. The benchmarks
// call this before their loops, so making the file is not timed.
std::filesystem::path folder() {
    static QTemporaryDir dir;
    static const std::filesystem::path path = [] {
        const std::filesystem::path p = dir.path().toStdString();
        std::ofstream out(p / "big.bin", std::ios::binary);
        std::string chunk(1 << 20, '\0');
        for (std::size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = static_cast<char>(i * 131);
        // 50 chunks of 1 MiB make exactly kFileSize; a size that is not a multiple of the chunk
        // would be rounded down.
        for (std::size_t i = 0; i < kFileSize / chunk.size(); ++i)
            out << chunk;
        return p;
    }();
    return path;
}

// Wall time and CPU time (whole process) of every iteration of each benchmark, for the ratio
// printed at the end.
struct Totals {
    double wall = 0;
    double cpu = 0;
    std::size_t runs = 0;
};
Totals plainTotals, ftpTotals;

// Adds the time from its making to its end to `totals`.
class Timed {
public:
    // The clocks start in the member initializers below. As the first object of an iteration it is
    // destroyed last, so joining the thread and closing the sockets are counted too.
    explicit Timed(Totals& totals) : totals_(totals) {}
    ~Timed() {
        totals_.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count();
        // processCpuMs gives milliseconds; the totals are kept in seconds.
        totals_.cpu += (vk::bench::processCpuMs() / 1e3) - cpu_;
        ++totals_.runs;
    }
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    Totals& totals_;
    std::chrono::steady_clock::time_point wall_ = std::chrono::steady_clock::now();
    double cpu_ = (vk::bench::processCpuMs() / 1e3);
};

// Binds to port 0, so that the system picks a free port, and hands that port back through the
// reference. The socket already listens on return, so a connection can be made before anyone calls
// accept. The caller closes the descriptor.
int listenLoopback(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 1);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

int connectLoopback(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
}

// Reads until the other side closes its connection, which is the only sign of the end, and keeps
// just the byte count.
std::size_t drain(int fd) {
    std::vector<char> buf(kBuffer);
    std::size_t total = 0;
    for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;)
        total += static_cast<std::size_t>(n);
    return total;
}

// One reply line (or several lines of one read) from the control connection.
std::string readReply(int fd) {
    // Reading one byte at a time stops right after the first '\n', so the following line stays in
    // the socket for the next call. If the connection ends first, the part read so far is
    // returned.
    std::string r;
    char c = 0;
    while (::read(fd, &c, 1) == 1) {
        r += c;
        if (c == '\n') break;
    }
    return r;
}

void sendLine(int fd, const std::string& line) {
    const std::string l = line + "\r\n";
    [[maybe_unused]] auto n = ::write(fd, l.data(), l.size());
}

void BM_PlainSocketCopy(benchmark::State& state) {
    const auto file = folder() / "big.bin";
    for (auto _ : state) {
        const Timed timed(plainTotals);
        std::uint16_t port = 0;
        const int listener = listenLoopback(port);
        // The lambda uses the iteration's locals by reference, so it must be joined before they go
        // out of scope.
        std::thread sender([&] {
            const int peer = ::accept(listener, nullptr, nullptr);
            const int in = ::open(file.c_str(), O_RDONLY);
            std::vector<char> buf(kBuffer);
            for (ssize_t n; (n = ::read(in, buf.data(), buf.size())) > 0;)
                for (ssize_t off = 0; off < n;) {
                    const ssize_t w = ::write(peer, buf.data() + off, static_cast<std::size_t>(n - off));
                    if (w <= 0) break;
                    off += w;
                }
            ::close(in);
            ::close(peer);
        });
        // The listener is already open, so this succeeds even if the sender has not reached accept
        // yet. drain returns once the sender has closed its end.
        const int fd = connectLoopback(port);
        benchmark::DoNotOptimize(drain(fd));
        ::close(fd);
        sender.join();
        ::close(listener);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_PlainSocketCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_FtpRetrieve(benchmark::State& state) {
    vk::instrument::ftp::FileServer server;
    vk::instrument::ftp::ServerConfig config;
    config.folder = folder();
    // Like the client's own listener, the server asks for port 0; the client learns the real one
    // from server.port().
    config.settings.port = 0;
    config.allowedPeer = QHostAddress(QHostAddress::LocalHost);
    config.listenAddress = QHostAddress(QHostAddress::LocalHost);
    // start reports success by an empty string.
    if (!server.start(config).empty()) {
        state.SkipWithError("server did not start");
        return;
    }
    for (auto _ : state) {
        const Timed timed(ftpTotals);
        QEventLoop loop;
        // Written by the client thread and read only after the join, so it needs no lock.
        std::size_t received = 0;
        // The client uses blocking calls; on the event loop's thread they would stop the server
        // from ever answering.
        std::thread client([&] {
            const int control = connectLoopback(server.port());
            readReply(control);
            sendLine(control, "USER guestuser");
            readReply(control);
            sendLine(control, "PASS guestuser");
            readReply(control);
            std::uint16_t port = 0;
            // In this active mode the server connects to the client, so the listener must be open
            // before PORT announces it. The port goes out as two bytes: 50000 becomes 195,80,
            // since 195 x 256 + 80 = 50000.
            const int listener = listenLoopback(port);
            sendLine(control,
                     "PORT 127,0,0,1," + std::to_string(port / 256) + "," + std::to_string(port % 256));
            readReply(control);
            sendLine(control, "RETR big.bin");
            // One reply line is read before the data and another after it, once the transfer is
            // over.
            readReply(control);
            const int data = ::accept(listener, nullptr, nullptr);
            received = drain(data);
            ::close(data);
            readReply(control);
            ::close(listener);
            ::close(control);
            // The queued call runs in the loop's own thread. Should the client finish before
            // exec() starts, the call waits in the queue, whereas a direct quit() would be lost.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        client.join();
        if (received != kFileSize) state.SkipWithError("short transfer");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
// Process CPU time takes in the client's or sender's thread as well, which the default of the main
// thread alone would miss.
BENCHMARK(BM_FtpRetrieve)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    // Must exist before the event loops and the server's sockets are used.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (plainTotals.runs > 0 && ftpTotals.runs > 0) {
        const double mb = static_cast<double>(kFileSize) / (1024 * 1024);
        // Files per second are enough, as both benchmarks move the same file: 20 against 18 in one
        // second gives a ratio of 0.90. For the CPU figure, 0.5 s over 10 runs of 50 MB is 1 ms
        // per MB.
        const double plainRate = static_cast<double>(plainTotals.runs) / plainTotals.wall;
        const double ftpRate = static_cast<double>(ftpTotals.runs) / ftpTotals.wall;
        std::printf(
            "FTP retrieve / plain socket copy: %.2f of the rate (goal 0.90); CPU per MB %.3f ms against "
            "%.3f ms\n",
            ftpRate / plainRate, 1000 * ftpTotals.cpu / (static_cast<double>(ftpTotals.runs) * mb),
            1000 * plainTotals.cpu / (static_cast<double>(plainTotals.runs) * mb));
    }
    benchmark::Shutdown();
    return 0;
}
