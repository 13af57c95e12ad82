#pragma once
// The control connection's input and output bounds, as pure byte code:
// - CommandReader takes bytes up to the end of one command line and no further, so at most one
//   line (kMaxCommandLength characters and its CR LF) is ever held; a longer line is dropped as
//   it arrives and stands for a single "too long" item once its line end came.
// - ReplyBacklog counts reply bytes not yet taken by the peer: past kReplyBacklogLimit the
//   connection stops taking commands until the peer reads.
#include <cstddef>
#include <string>
#include <string_view>

namespace vk::instrument::ftp {

// Reply bytes that may wait for a peer that does not read before its commands are left unread.
inline constexpr std::size_t kReplyBacklogLimit = 64 * 1024;
// How long replies may wait for a peer that does not read before the connection is closed.
inline constexpr int kReplyTimeoutMs = 3000;

class CommandReader {
public:
    enum class Kind { None, Line, TooLong };

    // Takes bytes of `in` until one item is ready; returns how many it took (the rest stays
    // unread with the caller). Takes nothing while an item is ready.
    std::size_t feed(std::string_view in);

    // The ready item, if any: a command line without its line end, or a line that was too long.
    Kind ready() const { return ready_; }
    std::string_view line() const { return line_; }
    // Lets go of the ready item.
    void pop();

    // Bytes held (never more than one line and its line end).
    std::size_t held() const { return line_.size(); }

private:
    std::string line_;
    Kind ready_ = Kind::None;
    bool discarding_ = false; // inside a line that is too long
};

class ReplyBacklog {
public:
    void queued(std::size_t n) { waiting_ += n; }
    void written(std::size_t n) { waiting_ -= n < waiting_ ? n : waiting_; }
    void reset(std::size_t waiting) { waiting_ = waiting; }
    std::size_t waiting() const { return waiting_; }
    // Whether the connection must stop taking commands until the peer reads.
    bool full() const { return waiting_ > kReplyBacklogLimit; }

private:
    std::size_t waiting_ = 0;
};

} // namespace vk::instrument::ftp
