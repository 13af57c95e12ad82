#include "platform/link/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace vk::link {

FileDescriptor::~FileDescriptor() {
    reset();
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int FileDescriptor::reset() {
    if (fd_ < 0) return 0;
    const int r = ::close(fd_);
    fd_ = -1;
    return r;
}

namespace {

WaitResult waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ms = static_cast<int>(std::clamp<long long>(left.count(), 0, 1000000));
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, ms);
        if (r > 0) {
            if (p.revents & (events | POLLHUP | POLLERR)) return WaitResult::Ready;
            return WaitResult::Failed;
        }
        if (r == 0) {
            if (std::chrono::steady_clock::now() >= deadline) return WaitResult::TimedOut;
            continue;
        }
        if (errno != EINTR) return WaitResult::Failed;
    }
}

} // namespace

Status waitStatus(WaitResult w) {
    switch (w) {
    case WaitResult::Ready:
        return kSuccess;
    case WaitResult::TimedOut:
        return kErrorTimeout;
    case WaitResult::Failed:
        break;
    }
    return kErrorIo;
}

WaitResult waitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
    return waitFor(fd, POLLIN, deadline);
}

WaitResult waitWritable(int fd, std::chrono::steady_clock::time_point deadline) {
    return waitFor(fd, POLLOUT, deadline);
}

} // namespace vk::link
