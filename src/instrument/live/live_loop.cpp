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
    if (!sameMode(settings, settings_)) mailbox_.reset();
    settings_ = settings;
}

bool LiveLoop::sameMode(const LiveSettings& a, const LiveSettings& b) const {
    // Only UDP frames carry the accumulation map: over the other links the accumulation mode
    // changes nothing the loop reads.
    return a.persistenceOn == b.persistenceOn &&
           (config_.link != LiveLink::Udp || a.accumulation == b.accumulation);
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

bool LiveLoop::deliver(LiveFrame frame, const LiveSettings& cycleSettings) {
    bool wasEmpty = false;
    {
        std::lock_guard lock(mutex_);
        if (!sameMode(settings_, cycleSettings)) return false;
        wasEmpty = !mailbox_.has_value();
        mailbox_ = std::move(frame); // a frame the UI has not taken yet is replaced by the newer one
    }
    ++delivered_;
    if (wasEmpty && config_.notify) config_.notify();
    return true;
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

milliseconds LiveLoop::now() const {
    if (config_.clock) return config_.clock->now();
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void LiveLoop::run() {
    int failures = 0;
    auto lastFrame = now();
    while (run_.load()) {
        const LiveSettings s = settings();
        LiveFrame frame;
        CycleFailure failure;
        const bool ok = cycle(s, frame, failure);
        if (!run_.load()) break;
        if (ok) {
            const bool map = frame.map;
            // A frame read in the mode just left is not drawn; the next cycle starts at once.
            if (!deliver(std::move(frame), s)) continue;
            failures = 0;
            lastFrame = now();
            // The next map is asked at once: the UI draws only the latest frame.
            if (!map) pause(config_.cyclePause);
            continue;
        }
        if (!failure.counted) continue;
        if (++failures >= config_.maxFailures && now() - lastFrame >= config_.giveUpAfter) {
            run_ = false;
            if (config_.lost) config_.lost(failure.answered ? LiveLoss::Unreadable : LiveLoss::NoAnswer);
            break;
        }
        // A failure that waited out a time-out is followed at once by the next cycle (a VISA cycle
        // begins with its own wait); one that waited for nothing is not repeated at once.
        if (!failure.waited) pause(config_.cyclePause);
    }
}

bool LiveLoop::cycle(const LiveSettings& s, LiveFrame& frame, CycleFailure& failure) {
    switch (config_.link) {
    case LiveLink::Visa:
        return visaCycle(s, frame, failure);
    case LiveLink::Udp:
        return udpCycle(s, frame, failure);
    case LiveLink::Http:
        return httpCycle(frame, failure);
    }
    return false;
}

bool LiveLoop::visaCycle(const LiveSettings& s, LiveFrame& frame, CycleFailure& failure) {
    auto* session = config_.visa;
    if (!session) {
        failure.counted = true;
        return false;
    }
    const int before = s.persistenceOn ? 200 : s.quillaven ? 10 : s.pavona ? 300 : 100;
    if (!pause(milliseconds(before))) return false;
    HeldBusy busy(session->busy());
    while (!busy.tryTake())
        if (!pause(milliseconds(20))) return false;
    // Persistence switched while the cycle waited: it ends without reading; the next one reads
    // what is asked now.
    if (settings().persistenceOn != s.persistenceOn) return false;

    ReadFailure read;
    auto failed = [&] {
        failure = {true, read.timedOut, read.answered};
        return false;
    };
    const auto& format = config_.format;
    if (s.combinedFrame) {
        const int r = LectureTrameZC(*session, format, s.channelOn, frame, &read);
        pause(milliseconds(s.persistenceOn ? 200 : 10));
        return r == 0 || failed();
    }
    if (s.persistenceOn) {
        const int r = LecturePers(*session, frame, &read);
        if (s.serial) pause(milliseconds(1000));
        if (r != 0) return failed();
        // A switch made meanwhile: the next cycle reads what is asked now.
        return settings().persistenceOn;
    }
    for (int c = 0; c < std::min(s.channelCount, kChannels); ++c) {
        const int channel = s.channelMask == 9 ? (c == 0 ? 0 : c == 1 ? 3 : -1) : c;
        if (channel < 0 || !s.channelOn[std::size_t(channel)]) continue;
        if (LectureTrace(*session, channel, format, frame, &read) != 0) return failed();
        pause(milliseconds(10));
        if (settings().persistenceOn) return false;
    }
    return true;
}

bool LiveLoop::udpCycle(const LiveSettings& s, LiveFrame& frame, CycleFailure& failure) {
    auto* session = config_.own.get();
    failure.counted = true;
    if (!session || session->write(config_.request) < 0) return false;
    std::size_t received = 0;
    auto receive = [&] {
        const auto status = session->read(buffer_, received);
        failure.waited = status == link::kErrorTimeout;
        failure.answered = received > 0;
        return status >= 0;
    };
    if (!receive()) return false;
    auto parsed = parseUdpTraces(std::span(buffer_).first(received), s.pavona, config_.format.littleEndian,
                                 config_.format.points);
    if (!parsed) {
        ++refused_;
        return false;
    }
    if (s.accumulation) {
        // The map is asked only while the mode is still on: the mode is checked and the request
        // sent under the lock that a switch takes, so that nothing is asked once it is off.
        link::Status sent = link::kSuccess;
        {
            std::lock_guard lock(mutex_);
            if (!settings_.accumulation) {
                failure = {}; // switched off meanwhile: the traces read are of the mode left
                return false;
            }
            sent = session->write(std::string_view("/cumul"));
        }
        if (sent < 0 || !receive()) return false;
        auto cells = parseAccumulation(std::span(buffer_).first(received));
        if (!cells) {
            // A late datagram would answer the next request: wait for it and drop it.
            ++refused_;
            pause(milliseconds(1000));
            session->read(buffer_, received);
            failure.waited = true;
            return false;
        }
        parsed->accumulationCells = std::move(*cells);
    }
    frame = std::move(*parsed);
    failure = {};
    return true;
}

bool LiveLoop::httpCycle(LiveFrame& frame, CycleFailure& failure) {
    failure.counted = true;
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
        const auto status = session->read(std::span(buffer_).subspan(got, upTo - got), received);
        got += received;
        failure.waited = status == link::kErrorTimeout;
        failure.answered = got > 0;
        return received > 0;
    };
    if (!readMore(kHttpFirstRead)) return fail();
    const auto& format = config_.format;
    std::optional<HttpLengths> lengths;
    while (!(lengths = scanHttpLengths(std::span(buffer_).first(got), config_.layout, format.model805))) {
        if (got >= kHttpHeaderMax || !readMore(kHttpHeaderMax)) {
            ++refused_;
            failure.waited = drainInput(*session) == link::kErrorTimeout;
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
    failure = {};
    return true;
}

} // namespace vk::instrument::live
