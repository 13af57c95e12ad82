#include "platform/link/socket_session.h"

#include "platform/link/file_descriptor.h"

#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vk::link {

namespace {

using Deadline = std::chrono::steady_clock::time_point;

struct AddressList {
    addrinfo* list = nullptr;
    ~AddressList() {
        if (list) ::freeaddrinfo(list);
    }
};

Status resolve(const std::string& host, std::uint16_t port, int socketType, AddressList& out) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = socketType;
    hints.ai_flags = AI_NUMERICSERV;
    const std::string service = std::to_string(port);
    return ::getaddrinfo(host.c_str(), service.c_str(), &hints, &out.list) == 0 ? kSuccess
                                                                                : kErrorResourceNotFound;
}

// Connects a non-blocking socket to one of the addresses before the deadline.
Status connectTo(const addrinfo* list, Deadline deadline, FileDescriptor& out) {
    Status last = kErrorResourceNotFound;
    for (const addrinfo* a = list; a; a = a->ai_next) {
        FileDescriptor fd(
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (!fd.valid()) continue;
        if (::connect(fd.get(), a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) continue;
            const auto w = waitWritable(fd.get(), deadline);
            if (w == WaitResult::TimedOut) {
                last = kErrorTimeout;
                continue;
            }
            int error = 0;
            socklen_t len = sizeof error;
            if (w == WaitResult::Failed || ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &len) != 0 ||
                error != 0)
                continue;
        }
        out = std::move(fd);
        return kSuccess;
    }
    return last;
}

bool inputWaiting(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

class SocketSession final : public Session {
public:
    SocketSession(FileDescriptor fd, bool datagram, std::string resourceName)
        : Session(InterfaceType::Tcpip, std::move(resourceName)), fd_(std::move(fd)), datagram_(datagram) {}

protected:
    Status sendBytes(std::span<const std::uint8_t> data, std::size_t& written, Deadline deadline) override {
        // A datagram goes out whole in one call (or fails), so the stream loop serves both.
        return writeUntilDone(
            fd_.get(), data, written, deadline,
            [this](const std::uint8_t* bytes, std::size_t size) {
                return ::send(fd_.get(), bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            },
            [](int error) {
                return error == EPIPE || error == ECONNRESET ? kErrorConnectionLost : kErrorIo;
            });
    }

    Status receiveBytes(std::vector<std::uint8_t>& into, std::size_t max, Deadline deadline,
                        bool& end) override {
        const std::size_t old = into.size();
        into.resize(old + max);
        std::size_t got = 0;
        const Status s = receiveInto(std::span(into).subspan(old), got, deadline, end);
        into.resize(old + got);
        return s;
    }

    Status receiveInto(std::span<std::uint8_t> buffer, std::size_t& got, Deadline deadline,
                       bool& end) override {
        end = false;
        got = 0;
        for (;;) {
            const ssize_t n = ::recv(fd_.get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n > 0 || (n == 0 && datagram_)) {
                got = static_cast<std::size_t>(n);
                end = datagram_ || !inputWaiting(fd_.get());
                return kSuccess;
            }
            if (n == 0) return kErrorConnectionLost;
            if (errno == ECONNRESET) return kErrorConnectionLost;
            if (errno == ECONNREFUSED && datagram_) return kErrorConnectionLost;
            if (errno != EAGAIN && errno != EINTR) return kErrorIo;
            if (errno == EAGAIN) {
                if (const Status w = waitStatus(waitReadable(fd_.get(), deadline)); w < 0) return w;
            }
        }
    }

    void discardInput() override {
        std::uint8_t sink[4096];
        while (::recv(fd_.get(), sink, sizeof sink, MSG_DONTWAIT) > 0) {
        }
    }

    Status closeDevice() override { return fd_.reset() == 0 ? kSuccess : kErrorIo; }
    bool datagrams() const override { return datagram_; }

private:
    FileDescriptor fd_;
    bool datagram_;
};

} // namespace

Status openTcpSession(const std::string& host, std::uint16_t port, int openTimeoutMs,
                      const std::string& resourceName, std::unique_ptr<Session>& out) {
    AddressList addresses;
    if (const Status s = resolve(host, port, SOCK_STREAM, addresses); s < 0) return s;
    FileDescriptor fd;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(openTimeoutMs);
    if (const Status s = connectTo(addresses.list, deadline, fd); s < 0) return s;
    const int one = 1;
    ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    out = std::make_unique<SocketSession>(std::move(fd), false, resourceName);
    return kSuccess;
}

Status openUdpSession(const std::string& host, std::uint16_t port, const std::string& resourceName,
                      std::unique_ptr<Session>& out) {
    AddressList addresses;
    if (const Status s = resolve(host, port, SOCK_DGRAM, addresses); s < 0) return s;
    FileDescriptor fd;
    if (const Status s = connectTo(addresses.list, std::chrono::steady_clock::now(), fd); s < 0) return s;
    out = std::make_unique<SocketSession>(std::move(fd), true, resourceName);
    return kSuccess;
}

bool tcpReachable(const std::string& host, std::uint16_t port, int timeoutMs) {
    AddressList addresses;
    if (resolve(host, port, SOCK_STREAM, addresses) < 0) return false;
    FileDescriptor fd;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    return connectTo(addresses.list, deadline, fd) == kSuccess;
}

} // namespace vk::link
