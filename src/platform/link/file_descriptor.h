#pragma once
// An owned POSIX file descriptor, and waiting on one until a deadline.
#include <chrono>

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

} // namespace vk::link
