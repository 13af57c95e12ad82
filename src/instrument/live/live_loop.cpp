#include "instrument/live/live_loop.h"

#include <algorithm>

namespace vk::instrument::live {

namespace {

using std::chrono::milliseconds;

// The longest header an HTTP frame may have before its data.
constexpr std::size_t kHttpHeaderMax = 512;
constexpr std::size_t kHttpFirstRead = 58;

// Holds the session's busy flag for a scope once taken.
class HeldBusy {
public:
    explicit HeldBusy(link::BusyLock& lock) : lock_(lock) {}
    ~HeldBusy() {
        if (held_) lock_.release();
    }
    HeldBusy(const HeldBusy&) = delete;
    HeldBusy& operator=(const HeldBusy&) = delete;
    bool tryTake() { return held_ = lock_.tryAcquire(); }

private:
    link::BusyLock& lock_;
    bool held_ = false;
};

} // namespace

LiveLoop::LiveLoop(LiveLoopConfig config, LiveSettings settings)
    : config_(std::move(config)), settings_(settings), buffer_(kFrameBufferBytes) {}

LiveLoop::~LiveLoop() {
    stop();
}

void LiveLoop::start() {
    if (thread_.joinable()) return;
    run_ = true;
    thread_ = std::thread([this] { run(); });
}

void LiveLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        run_ = false;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void LiveLoop::updateSettings(const LiveSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

LiveSettings LiveLoop::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

std::optional<LiveFrame> LiveLoop::takeFrame() {
    std::lock_guard lock(mutex_);
    auto frame = std::move(mailbox_);
    mailbox_.reset();
    return frame;
}

void LiveLoop::deliver(LiveFrame frame) {
    bool wasEmpty = false;
    {
        std::lock_guard lock(mutex_);
        wasEmpty = !mailbox_.has_value();
        mailbox_ = std::move(frame); // a frame the UI has not taken yet is replaced by the newer one
    }
    ++delivered_;
    if (wasEmpty && config_.notify) config_.notify();
}

bool LiveLoop::pause(milliseconds d) {
    if (config_.clock) {
        config_.clock->sleep(d);
        return run_.load();
    }
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, d, [this] { return !run_.load(); });
    return run_.load();
}

void LiveLoop::run() {
    int failures = 0;
    while (run_.load()) {
        LiveFrame frame;
        bool counted = false;
        const bool ok = cycle(frame, counted);
        if (!run_.load()) break;
        if (ok) {
            failures = 0;
            deliver(std::move(frame));
            pause(config_.cyclePause);
        } else if (counted && ++failures >= config_.maxFailures) {
            run_ = false;
            if (config_.lost) config_.lost();
            break;
        }
        // A failed cycle draws nothing and the next one starts at once (a VISA cycle begins with
        // its own wait).
    }
}

bool LiveLoop::cycle(LiveFrame& frame, bool& counted) {
    switch (config_.link) {
    case LiveLink::Visa:
        return visaCycle(settings(), frame, counted);
    case LiveLink::Udp:
        return udpCycle(settings(), frame, counted);
    case LiveLink::Http:
        return httpCycle(frame, counted);
    }
    return false;
}

bool LiveLoop::visaCycle(const LiveSettings& s, LiveFrame& frame, bool& counted) {
    auto* session = config_.visa;
    if (!session) {
        counted = true;
        return false;
    }
    const int before = s.persistenceOn ? 200 : s.quillaven ? 10 : s.pavona ? 300 : 100;
    if (!pause(milliseconds(before))) return false;
    HeldBusy busy(session->busy());
    while (!busy.tryTake())
        if (!pause(milliseconds(20))) return false;

    const auto& format = config_.format;
    if (s.combinedFrame) {
        const int r = LectureTrameZC(*session, format, s.channelOn, frame);
        counted = r != 0;
        pause(milliseconds(s.persistenceOn ? 200 : 10));
        return r == 0;
    }
    if (s.persistenceOn) {
        const int r = LecturePers(*session, frame);
        counted = r != 0;
        if (s.serial) pause(milliseconds(1000));
        // A switch made meanwhile: the next cycle reads what is asked now.
        return r == 0 && settings().persistenceOn;
    }
    for (int c = 0; c < std::min(s.channelCount, kChannels); ++c) {
        const int channel = s.channelMask == 9 ? (c == 0 ? 0 : c == 1 ? 3 : -1) : c;
        if (channel < 0 || !s.channelOn[std::size_t(channel)]) continue;
        if (LectureTrace(*session, channel, format, frame) != 0) {
            counted = true;
            return false;
        }
        pause(milliseconds(10));
        if (settings().persistenceOn) return false;
    }
    return true;
}

bool LiveLoop::udpCycle(const LiveSettings& s, LiveFrame& frame, bool& counted) {
    auto* session = config_.own.get();
    counted = true;
    if (!session || session->write(config_.request) < 0) return false;
    std::size_t received = 0;
    if (session->read(buffer_, received) < 0) return false;
    auto parsed = parseUdpTraces(std::span(buffer_).first(received), s.pavona, config_.format.littleEndian,
                                 config_.format.points);
    if (!parsed) {
        ++refused_;
        return false;
    }
    if (s.accumulation) {
        if (session->write(std::string_view("/cumul")) < 0 || session->read(buffer_, received) < 0)
            return false;
        auto cells = parseAccumulation(std::span(buffer_).first(received));
        if (!cells) {
            // A late datagram would answer the next request: wait for it and drop it.
            ++refused_;
            pause(milliseconds(1000));
            session->read(buffer_, received);
            return false;
        }
        parsed->accumulationCells = std::move(*cells);
    }
    frame = std::move(*parsed);
    counted = false;
    return true;
}

bool LiveLoop::httpCycle(LiveFrame& frame, bool& counted) {
    counted = true;
    if (!config_.own && config_.reopen) config_.own = config_.reopen();
    auto* session = config_.own.get();
    if (!session) return false;
    auto fail = [this] {
        config_.own.reset(); // opened again next cycle
        return false;
    };
    if (session->write(config_.request) < 0) return fail();
    std::size_t got = 0;
    auto readMore = [&](std::size_t upTo) {
        std::size_t received = 0;
        session->read(std::span(buffer_).subspan(got, upTo - got), received);
        got += received;
        return received > 0;
    };
    if (!readMore(kHttpFirstRead)) return fail();
    const auto& format = config_.format;
    std::optional<HttpLengths> lengths;
    while (!(lengths = scanHttpLengths(std::span(buffer_).first(got), config_.layout, format.model805))) {
        if (got >= kHttpHeaderMax || !readMore(kHttpHeaderMax)) {
            ++refused_;
            drainInput(*session);
            return fail();
        }
    }
    while (got < lengths->expected)
        if (!readMore(lengths->expected)) return fail();
    auto parsed =
        parseHttpFrame(std::span(buffer_).first(got), config_.layout, format.model805, format.littleEndian);
    if (!parsed) {
        ++refused_;
        return fail();
    }
    frame = std::move(*parsed);
    counted = false;
    return true;
}

} // namespace vk::instrument::live
