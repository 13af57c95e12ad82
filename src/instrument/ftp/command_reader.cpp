#include "instrument/ftp/command_reader.h"

#include "instrument/ftp/ftp_protocol.h"

namespace vk::instrument::ftp {

namespace {

// A command, its CR and its LF.
constexpr std::size_t kMaxLineBytes = kMaxCommandLength + 2;

} // namespace

std::size_t CommandReader::feed(std::string_view in) {
    if (ready_ != Kind::None) return 0;
    const auto end = in.find('\n');
    const std::size_t upTo = end == std::string_view::npos ? in.size() : end + 1;
    const std::string_view part = in.substr(0, upTo);
    if (discarding_) {
        if (end != std::string_view::npos) {
            discarding_ = false;
            ready_ = Kind::TooLong;
        }
        return upTo;
    }
    if (line_.size() + part.size() > kMaxLineBytes) {
        // Too long: what came of it is dropped, and the rest up to its end as it arrives.
        line_.clear();
        line_.shrink_to_fit();
        if (end != std::string_view::npos) {
            ready_ = Kind::TooLong;
        } else {
            discarding_ = true;
        }
        return upTo;
    }
    line_.append(part);
    if (end != std::string_view::npos) {
        line_.pop_back(); // LF
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        if (line_.size() > kMaxCommandLength) {
            line_.clear();
            ready_ = Kind::TooLong;
        } else {
            ready_ = Kind::Line;
        }
    }
    return upTo;
}

void CommandReader::pop() {
    if (ready_ == Kind::None) return; // a line still arriving is kept
    ready_ = Kind::None;
    line_.clear();
}

} // namespace vk::instrument::ftp
