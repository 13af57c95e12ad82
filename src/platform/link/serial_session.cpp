#include "platform/link/serial_session.h"

#include "platform/link/file_descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vk::link {

namespace {

struct BaudEntry {
    std::uint32_t baud;
    speed_t code;
};

constexpr BaudEntry kBauds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600},
};

std::optional<speed_t> speedCode(std::uint32_t baud) {
    for (const auto& e : kBauds)
        if (e.baud == baud) return e.code;
    return std::nullopt;
}

Status errnoStatus(int e) {
    switch (e) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return kErrorResourceNotFound;
    default:
        return kErrorIo;
    }
}

class SerialSession final : public Session {
public:
    SerialSession(FileDescriptor fd, std::string resourceName)
        : Session(InterfaceType::Serial, std::move(resourceName)), fd_(std::move(fd)) {}

    Status configure() {
        termios t{};
        if (::tcgetattr(fd_.get(), &t) != 0) return kErrorIo;
        ::cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        applyLineSettings(t, currentAttributes());
        if (::tcsetattr(fd_.get(), TCSANOW, &t) != 0) return kErrorIo;
        ::tcflush(fd_.get(), TCIOFLUSH);
        return kSuccess;
    }

protected:
    Status sendBytes(std::span<const std::uint8_t> data, std::size_t& written, Deadline deadline) override {
        if (const Status f = reportLineFault(); f < 0) return f;
        return writeUntilDone(
            fd_.get(), data, written, deadline,
            [this](const std::uint8_t* bytes, std::size_t size) { return ::write(fd_.get(), bytes, size); },
            [](int) { return kErrorIo; });
    }

    Status receiveBytes(std::vector<std::uint8_t>& into, std::size_t max, Deadline deadline,
                        bool& end) override {
        if (const Status f = reportLineFault(); f < 0) {
            end = false;
            return f;
        }
        return readAvailable(into, max, deadline, end);
    }

    // A line setting that failed stays pending through a drain: the drain reads the line all the
    // same, and the next read or write reports the failure.
    Status drainBytes(std::vector<std::uint8_t>& into, std::size_t max, Deadline deadline, bool& end) override {
        return readAvailable(into, max, deadline, end);
    }

    // An XOFF that the instrument sent holds our output until its XON, whatever is discarded.
    void discardInput() override { ::tcflush(fd_.get(), TCIFLUSH); }
    void discardOutput() override { ::tcflush(fd_.get(), TCOFLUSH); }

    // After a refused reply has been read away: an XOFF among its bytes has stopped our output, and
    // no XON may ever follow, so output runs again as on an XON and the next exchange is sent. The
    // kernel starts output stopped by an XOFF again when XON/XOFF is switched off (tcflow's TCOON
    // only undoes a TCOOFF), so it is switched off and back on. A flow-control byte arriving in
    // between is taken as data: the input discarded after this drops it.
    void restartHeldOutput() override {
        if (currentAttributes().flowControl != FlowControl::XonXoff) return;
        termios on{};
        if (::tcgetattr(fd_.get(), &on) != 0) {
            lineFault_ = true;
            return;
        }
        if ((on.c_iflag & IXON) == 0) return;
        termios off = on;
        off.c_iflag &= ~static_cast<tcflag_t>(IXON);
        if (::tcsetattr(fd_.get(), TCSANOW, &off) != 0 || ::tcsetattr(fd_.get(), TCSANOW, &on) != 0)
            lineFault_ = true;
    }

    Status closeDevice() override { return fd_.reset() == 0 ? kSuccess : kErrorIo; }

    Status applyAttribute(Attribute which) override {
        if (which != Attribute::BaudRate && which != Attribute::FlowControl) return kSuccess;
        if (!speedCode(currentAttributes().baudRate)) return kErrorInvalidValue;
        termios t{};
        if (::tcgetattr(fd_.get(), &t) != 0) return kErrorIo;
        applyLineSettings(t, currentAttributes());
        return ::tcsetattr(fd_.get(), TCSANOW, &t) == 0 ? kSuccess : kErrorIo;
    }

private:
    // Waits until the deadline for input and appends what arrived.
    Status readAvailable(std::vector<std::uint8_t>& into, std::size_t max, Deadline deadline, bool& end) {
        end = false;
        for (;;) {
            if (const Status w = waitStatus(waitReadable(fd_.get(), deadline)); w < 0) return w;
            const ssize_t n = appendRead(into, max, [this](std::uint8_t* buffer, std::size_t size) {
                return ::read(fd_.get(), buffer, size);
            });
            if (n > 0) return kSuccess;
            if (n == 0) return kErrorConnectionLost;
            if (errno != EAGAIN && errno != EINTR) return kErrorIo;
        }
    }

    // A line setting that failed (the line may be left without its flow control) is reported by
    // the next write or read, which first sets the line again as the attributes give it; while
    // that fails too, every write and read fails.
    Status reportLineFault() {
        if (!lineFault_) return kSuccess;
        termios t{};
        if (::tcgetattr(fd_.get(), &t) == 0) {
            applyLineSettings(t, currentAttributes());
            if (::tcsetattr(fd_.get(), TCSANOW, &t) == 0) lineFault_ = false;
        }
        return kErrorIo;
    }

    static void applyLineSettings(termios& t, const SessionAttributes& a) {
        const speed_t code = speedCode(a.baudRate).value_or(B9600);
        ::cfsetispeed(&t, code);
        ::cfsetospeed(&t, code);
        t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
        t.c_cflag |= CS8;
        t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
        if (a.flowControl == FlowControl::RtsCts) t.c_cflag |= CRTSCTS;
        if (a.flowControl == FlowControl::XonXoff) t.c_iflag |= IXON | IXOFF;
    }

    FileDescriptor fd_;
    bool lineFault_ = false;
};

} // namespace

bool isSupportedBaudRate(std::uint32_t baud) {
    return speedCode(baud).has_value();
}

Status openSerialSession(const std::string& path, const std::string& resourceName,
                         std::unique_ptr<Session>& out, bool exclusive) {
    FileDescriptor fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return errnoStatus(errno);
    if (!::isatty(fd.get())) return kErrorInvalidResource;
    // One session per device: a second program (or session) gets a clear refusal instead of
    // sharing the instrument. The lock goes with the descriptor.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? kErrorResourceBusy : errnoStatus(errno);
    if (exclusive && ::ioctl(fd.get(), TIOCEXCL) != 0) return kErrorIo;
    auto session = std::make_unique<SerialSession>(std::move(fd), resourceName);
    if (const Status s = session->configure(); s < 0) return s;
    out = std::move(session);
    return kSuccess;
}

} // namespace vk::link
