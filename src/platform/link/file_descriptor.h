#pragma once
// An owned POSIX file descriptor, and waiting on one until a deadline.
#include "platform/link/status.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <span>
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

// The write loop of the descriptor-backed sessions: writeSome(bytes, size) writes part of what is
// left and returns the count written, or -1 with errno set. An interrupted call is repeated; with
// EAGAIN (a full non-blocking descriptor) it waits until fd is writable or the deadline passes;
// any other result (0, or another errno) ends the loop with failure(errno, or 0 for a zero
// count). written counts what went out, also on failure.
template <typename WriteSome, typename Failure>
Status writeUntilDone(int fd, std::span<const std::uint8_t> data, std::size_t& written,
                      std::chrono::steady_clock::time_point deadline, WriteSome writeSome, Failure failure) {
    while (written < data.size()) {
        const ssize_t n = writeSome(data.data() + written, data.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            if (const Status w = waitStatus(waitWritable(fd, deadline)); w < 0) return w;
            continue;
        }
        return failure(n < 0 ? errno : 0);
    }
    return kSuccess;
}

} // namespace vk::link
