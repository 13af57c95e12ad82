#pragma once
// An owned POSIX file descriptor, and waiting on one until a deadline.
#include "platform/link/status.h"

#include <chrono>
#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace vk::link {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes the descriptor; returns close()'s result (0, or -1 with errno set).
    int reset();

private:
    int fd_ = -1;
};

enum class WaitResult { Ready, TimedOut, Failed };

// Waits until fd is readable (or writable) or the deadline passes; retries on EINTR.
WaitResult waitReadable(int fd, std::chrono::steady_clock::time_point deadline);
WaitResult waitWritable(int fd, std::chrono::steady_clock::time_point deadline);

// kSuccess when ready, kErrorTimeout or kErrorIo otherwise.
Status waitStatus(WaitResult w);

// Grows into by max bytes, lets readSome(buffer, max) fill them, keeps what it read and returns
// readSome's result (bytes read, 0, or -1 with errno set).
template <typename ReadSome>
ssize_t appendRead(std::vector<std::uint8_t>& into, std::size_t max, ReadSome readSome) {
    const std::size_t old = into.size();
    into.resize(old + max);
    const ssize_t n = readSome(into.data() + old, max);
    into.resize(old + (n > 0 ? static_cast<std::size_t>(n) : 0));
    return n;
}

} // namespace vk::link
