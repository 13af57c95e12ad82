#include "platform/link/session.h"

#include <algorithm>
#include <cstring>

namespace vk::link {

namespace {
constexpr std::size_t kChunkSize = 65536;
constexpr int kMaxTimeoutMs = 24 * 3600 * 1000;
constexpr unsigned kInputBits = kFlushReadBuffer | kDiscardReadBuffer | kFlushReceive | kDiscardReceive;
constexpr unsigned kSendBits = kFlushWriteBuffer | kFlushTransmit;
constexpr unsigned kDropOutputBits = kDiscardWriteBuffer | kDiscardTransmit;
} // namespace

Session::Session(InterfaceType type, std::string resourceName)
    : type_(type), resourceName_(std::move(resourceName)) {}

Session::~Session() = default;

Status Session::write(std::span<const std::uint8_t> data, std::size_t* written) {
    std::lock_guard lock(io_);
    std::size_t done = 0;
    Status s = kErrorInvalidSession;
    if (open_) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(attributes_.timeoutMs);
        s = data.empty() ? kSuccess : sendBytes(data, done, deadline);
    }
    if (written) *written = done;
    return s;
}

Status Session::write(std::string_view text, std::size_t* written) {
    return write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), written);
}

Status Session::read(std::span<std::uint8_t> buffer, std::size_t& received) {
    std::lock_guard lock(io_);
    received = 0;
    if (!open_) return kErrorInvalidSession;
    if (buffer.empty()) return kSuccess;
    const auto& a = attributes_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(a.timeoutMs);
    const bool serial = type_ == InterfaceType::Serial;
    // Whether a byte's value can end the read (termination character, serial END-in modes).
    const bool byteRules =
        a.termCharEnabled || (serial && !a.suppressEnd && a.serialEndIn != SerialEndIn::None);
    for (;;) {
        if (!byteRules && !datagrams() && pendingPos_ >= pending_.size()) {
            // Nothing pending and no rule looks at single bytes: receive straight into the buffer.
            std::size_t got = 0;
            bool end = false;
            const Status s = receiveInto(buffer.subspan(received), got, deadline, end);
            if (s < 0) return s;
            received += got;
            if (end && !a.suppressEnd) return kSuccess;
            if (received == buffer.size()) return kSuccessMaxCount;
            if (std::chrono::steady_clock::now() >= deadline) return kErrorTimeout;
            continue;
        }
        if (pendingPos_ >= pending_.size()) {
            pending_.clear();
            pendingPos_ = 0;
            pendingEnd_ = false;
            bool end = false;
            const Status s = receiveBytes(pending_, kChunkSize, deadline, end);
            if (s < 0) {
                pending_.clear();
                return s;
            }
            pendingEnd_ = end;
            if (pending_.empty()) {
                if (end && !a.suppressEnd) return kSuccess;
                if (std::chrono::steady_clock::now() >= deadline) return kErrorTimeout;
                continue;
            }
        }
        if (!byteRules) {
            // No rule looks at single bytes: take what is pending at once. Only the last pending
            // byte may carry the end indicator.
            const std::size_t n = std::min(pending_.size() - pendingPos_, buffer.size() - received);
            std::memcpy(buffer.data() + received, pending_.data() + pendingPos_, n);
            pendingPos_ += n;
            received += n;
            const bool end = pendingPos_ == pending_.size() && pendingEnd_ && !a.suppressEnd;
            if (end || received == buffer.size()) {
                if (datagrams()) pendingPos_ = pending_.size();
                return end ? kSuccess : kSuccessMaxCount;
            }
            if (std::chrono::steady_clock::now() >= deadline) return kErrorTimeout;
            continue;
        }
        while (pendingPos_ < pending_.size()) {
            const std::uint8_t b = pending_[pendingPos_++];
            buffer[received++] = b;
            bool endIndicator = false;
            if (!a.suppressEnd) {
                if (serial && a.serialEndIn == SerialEndIn::TermChar && b == a.termChar) endIndicator = true;
                if (serial && a.serialEndIn == SerialEndIn::LastBit && (b & 0x80) != 0) endIndicator = true;
                if (pendingPos_ == pending_.size() && pendingEnd_) endIndicator = true;
            }
            Status result = kSuccess;
            if (endIndicator)
                result = kSuccess;
            else if (a.termCharEnabled && b == a.termChar)
                result = kSuccessTermChar;
            else if (received == buffer.size())
                result = kSuccessMaxCount;
            else
                continue;
            if (datagrams()) pendingPos_ = pending_.size();
            return result;
        }
        if (std::chrono::steady_clock::now() >= deadline) return kErrorTimeout;
    }
}

Status Session::receiveInto(std::span<std::uint8_t> buffer, std::size_t& got, Deadline deadline, bool& end) {
    std::vector<std::uint8_t> into;
    const Status s = receiveBytes(into, std::min(buffer.size(), kChunkSize), deadline, end);
    got = s < 0 ? 0 : std::min(into.size(), buffer.size());
    if (got > 0) std::memcpy(buffer.data(), into.data(), got);
    return s;
}

Status Session::read(std::string& text, std::size_t count) {
    std::vector<std::uint8_t> buffer(count);
    std::size_t received = 0;
    const Status s = read(std::span(buffer), received);
    text.assign(reinterpret_cast<const char*>(buffer.data()), received);
    return s;
}

Status Session::flush(unsigned mask) {
    std::lock_guard lock(io_);
    if (!open_) return kErrorInvalidSession;
    if (mask == 0 || (mask & ~0xFFu) != 0) return kErrorInvalidValue;
    Status s = kSuccess;
    if (mask & kInputBits) {
        pending_.clear();
        pendingPos_ = 0;
        pendingEnd_ = false;
        discardInput();
    }
    if (mask & kSendBits) s = drainOutput();
    if (mask & kDropOutputBits) discardOutput();
    return s;
}

std::size_t Session::drainAndFlush(const DrainLimits& limits) {
    std::lock_guard lock(io_);
    if (!open_) return 0;
    using std::chrono::steady_clock;
    std::size_t dropped = pending_.size() - std::min(pendingPos_, pending_.size());
    pending_.clear();
    pendingPos_ = 0;
    pendingEnd_ = false;
    const auto stop = steady_clock::now() + limits.maxTime;
    std::vector<std::uint8_t> scratch;
    while (dropped < limits.maxBytes) {
        const auto now = steady_clock::now();
        if (now >= stop) break;
        const Deadline quietEnd = std::min<Deadline>(now + limits.quiet, stop);
        scratch.clear();
        bool end = false;
        const Status s =
            drainBytes(scratch, std::min(kChunkSize, limits.maxBytes - dropped), quietEnd, end);
        // A time-out is the quiet line looked for; any other failure ends the drain too.
        if (s < 0 || scratch.empty()) break;
        dropped += scratch.size();
    }
    restartHeldOutput();
    discardInput();
    drained(dropped);
    return dropped;
}

Status Session::close() {
    std::lock_guard lock(io_);
    if (!open_) return kErrorInvalidSession;
    open_ = false;
    pending_.clear();
    pendingPos_ = 0;
    return closeDevice();
}

bool Session::isOpen() const {
    std::lock_guard lock(io_);
    return open_;
}

template <typename Change> Status Session::changeAttribute(Attribute which, bool serialOnly, Change change) {
    std::lock_guard lock(io_);
    if (!open_) return kErrorInvalidSession;
    if (serialOnly && type_ != InterfaceType::Serial) return kErrorNotSupported;
    const SessionAttributes old = attributes_;
    if (!change(attributes_)) return kErrorInvalidValue;
    const Status s = applyAttribute(which);
    if (s < 0) attributes_ = old;
    return s;
}

Status Session::setTimeout(int milliseconds) {
    return changeAttribute(Attribute::Timeout, false, [&](SessionAttributes& a) {
        if (milliseconds < 0 || milliseconds > kMaxTimeoutMs) return false;
        a.timeoutMs = milliseconds;
        return true;
    });
}

Status Session::setTermChar(std::uint8_t c) {
    return changeAttribute(Attribute::TermChar, false, [&](SessionAttributes& a) {
        a.termChar = c;
        return true;
    });
}

Status Session::setTermCharEnabled(bool on) {
    return changeAttribute(Attribute::TermCharEnabled, false, [&](SessionAttributes& a) {
        a.termCharEnabled = on;
        return true;
    });
}

Status Session::setSerialEndIn(SerialEndIn mode) {
    return changeAttribute(Attribute::SerialEndIn, true, [&](SessionAttributes& a) {
        a.serialEndIn = mode;
        return true;
    });
}

Status Session::setSuppressEnd(bool on) {
    return changeAttribute(Attribute::SuppressEnd, false, [&](SessionAttributes& a) {
        a.suppressEnd = on;
        return true;
    });
}

Status Session::setBaudRate(std::uint32_t baud) {
    return changeAttribute(Attribute::BaudRate, true, [&](SessionAttributes& a) {
        if (baud == 0) return false;
        a.baudRate = baud;
        return true;
    });
}

Status Session::setFlowControl(FlowControl flow) {
    return changeAttribute(Attribute::FlowControl, true, [&](SessionAttributes& a) {
        a.flowControl = flow;
        return true;
    });
}

Status Session::setBufferSizes(std::size_t readSize, std::size_t writeSize) {
    return changeAttribute(Attribute::Buffers, false, [&](SessionAttributes& a) {
        a.readBufferSize = readSize;
        a.writeBufferSize = writeSize;
        return true;
    });
}

Status Session::setFlushOnAccess(bool read, bool write) {
    return changeAttribute(Attribute::Buffers, false, [&](SessionAttributes& a) {
        a.flushReadOnAccess = read;
        a.flushWriteOnAccess = write;
        return true;
    });
}

SessionAttributes Session::attributes() const {
    std::lock_guard lock(io_);
    return attributes_;
}

} // namespace vk::link
