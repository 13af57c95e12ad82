#include "loader/termios_port.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include <fmt/format.h>

namespace vk::loader {

namespace {

// Long waits are cut into slices so that a cancelled write returns promptly.
constexpr std::chrono::milliseconds kSlice{20};

std::string errnoText(const char* what) {
    return fmt::format("{}: {}", what, std::strerror(errno));
}

} // namespace

std::optional<unsigned> termiosSpeed(int baud) {
    switch (baud) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        return std::nullopt;
    }
}

std::unique_ptr<TermiosPort> TermiosPort::open(const std::string& path, const PortSettings& settings,
                                               std::string& error) {
    auto speed = termiosSpeed(settings.baud);
    if (!speed) {
        error = fmt::format("unsupported speed {}", settings.baud);
        return nullptr;
    }
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errnoText("open");
        return nullptr;
    }
    std::unique_ptr<TermiosPort> port(new TermiosPort(fd));
    if (!::isatty(fd)) {
        error = "not a terminal device";
        return nullptr;
    }
    ::ioctl(fd, TIOCEXCL); // one owner at a time, as on the instrument's side
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        error = errnoText("tcgetattr");
        return nullptr;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (settings.xonXoff) tio.c_iflag |= IXON | IXOFF;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, *speed);
    ::cfsetospeed(&tio, *speed);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        error = errnoText("tcsetattr");
        return nullptr;
    }
    port->flush();
    return port;
}

TermiosPort::~TermiosPort() {
    // Output held back by an XOFF would make close() wait: drop it and restart the output first.
    ::tcflush(fd_, TCOFLUSH);
    ::tcflow(fd_, TCOON);
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
}

long TermiosPort::read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) {
    if (buffer.empty()) return 0;
    pollfd p{fd_, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, timeout.count())));
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (ready == 0) return 0;
    if (p.revents & (POLLERR | POLLNVAL)) return -1;
    ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n < 0) return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
    if (n == 0 && (p.revents & POLLHUP)) return -1;
    return static_cast<long>(n);
}

std::size_t TermiosPort::write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout,
                               const std::atomic<bool>* active) {
    using Steady = std::chrono::steady_clock;
    std::size_t done = 0;
    auto lastProgress = Steady::now();
    while (done < data.size()) {
        if (active && !active->load()) break;
        ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            lastProgress = Steady::now();
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) break;
        auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - lastProgress);
        if (idle >= timeout) break;
        auto slice = std::min(kSlice, timeout - idle);
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(slice.count()));
        if (p.revents & (POLLERR | POLLNVAL)) break;
        // Output stopped by an XOFF still polls as writable: wait instead of spinning.
        if (p.revents & POLLOUT) std::this_thread::sleep_for(std::min(slice, std::chrono::milliseconds(2)));
    }
    return done;
}

void TermiosPort::flush() {
    ::tcflush(fd_, TCIOFLUSH);
}

PortOpener termiosOpener() {
    return [](const PortCandidate& candidate, const PortSettings& settings,
              std::string& error) -> std::unique_ptr<SerialPort> {
        return TermiosPort::open(candidate.path, settings, error);
    };
}

} // namespace vk::loader
