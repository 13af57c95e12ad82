#pragma once
// `TempsReel`: the live view's acquisition loop on its own thread. Each cycle it polls the
// instrument (a UDP or HTTP frame over Ethernet; the traces, the map or the combined frame over
// a VISA session), decodes the reply and leaves the frame in a one-frame mailbox, telling the UI
// thread through `notify` when the mailbox fills. It never touches a widget nor the instrument
// state: what it needs of the settings comes in a snapshot the UI thread keeps up to date.
//
// On a VISA session the loop takes the session's busy flag for each cycle (checking its run flag
// while it waits, so that a UI thread that holds the flag and stops the loop is never blocked).
// stop() clears the run flag, wakes the loop and joins it: it returns once the loop is gone.
#include "instrument/live/live_frame.h"
#include "instrument/live/live_readers.h"
#include "platform/clock/clock.h"
#include "platform/link/session.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vk::instrument::live {

enum class LiveLink { Visa, Udp, Http };

// Why the loop gave the link up: nothing came back, or what came could not be read.
enum class LiveLoss { NoAnswer, Unreadable };

// The settings the loop reads each cycle.
struct LiveSettings {
    std::array<bool, kChannels> channelOn{};
    int channelCount = 2;
    int channelMask = 0;
    bool persistenceOn = false;
    bool accumulation = false;
    bool combinedFrame = false; // models of bands 1 and 2 on a VISA link
    bool quillaven = false;
    bool pavona = false;
    bool serial = false;
};

struct LiveLoopConfig {
    LiveLink link = LiveLink::Visa;
    // VISA: the shared instrument session (not owned; it outlives the loop).
    link::Session* visa = nullptr;
    // Ethernet: the loop's own UDP or HTTP session (owned; closed after the loop ends), the
    // request sent each cycle and, for HTTP, how to open the session again after a failure.
    std::unique_ptr<link::Session> own;
    std::string request;
    std::function<std::unique_ptr<link::Session>()> reopen;
    ReaderFormat format;
    HttpLayout layout = HttpLayout::C;
    // The loop gives the link up and reports it lost once this many cycles in a row failed and no
    // frame has come for giveUpAfter (counted from the start until the first frame).
    int maxFailures = 5;
    std::chrono::milliseconds giveUpAfter{2000};
    // The pause after a trace frame, and before the next cycle after a failed one that waited for
    // nothing (nothing could be sent, or the link refused the reply at once). A map frame, and a
    // failure that waited out a time-out, are followed at once by the next cycle.
    std::chrono::milliseconds cyclePause{200};
    // The loop's waits go through this clock when set (tests), else they are real waits that
    // stop() cuts short.
    clock::Clock* clock = nullptr;
    // Called from the loop thread: a frame waits in the mailbox / the link is lost (the loop ends).
    std::function<void()> notify;
    std::function<void(LiveLoss)> lost;
};

class LiveLoop {
public:
    LiveLoop(LiveLoopConfig config, LiveSettings settings);
    ~LiveLoop();
    LiveLoop(const LiveLoop&) = delete;
    LiveLoop& operator=(const LiveLoop&) = delete;

    void start();
    // Clears the run flag and waits for the loop to end.
    void stop();
    bool running() const { return run_.load(); }

    // A change of mode (the persistence flag; over UDP also the accumulation mode) drops the frame
    // waiting in the mailbox, and the frames of cycles begun before it: they were read in the
    // other mode.
    void updateSettings(const LiveSettings& settings);
    // The frame waiting in the mailbox (UI thread), if any.
    std::optional<LiveFrame> takeFrame();

    // Counts, for tests and the benchmark: frames delivered, frames refused (malformed), failed cycles.
    std::uint64_t framesDelivered() const { return delivered_.load(); }
    std::uint64_t framesRefused() const { return refused_.load(); }

private:
    // How a cycle that brought no frame ended.
    struct CycleFailure {
        bool counted = false;  // a failure of the link (not a stop or a change of mode)
        bool waited = false;   // it waited out a time-out
        bool answered = false; // some of a reply came
    };

    void run();
    bool cycle(const LiveSettings& s, LiveFrame& frame, CycleFailure& failure);
    bool visaCycle(const LiveSettings& s, LiveFrame& frame, CycleFailure& failure);
    bool udpCycle(const LiveSettings& s, LiveFrame& frame, CycleFailure& failure);
    bool httpCycle(LiveFrame& frame, CycleFailure& failure);
    // Waits up to d unless stopped; false once stopped.
    bool pause(std::chrono::milliseconds d);
    std::chrono::milliseconds now() const;
    LiveSettings settings() const;
    // Whether two settings read frames the same way (caller holds mutex_ where they are current).
    bool sameMode(const LiveSettings& a, const LiveSettings& b) const;
    // Leaves the frame in the mailbox unless the mode changed since the cycle began.
    bool deliver(LiveFrame frame, const LiveSettings& cycleSettings);

    LiveLoopConfig config_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    LiveSettings settings_;
    std::optional<LiveFrame> mailbox_;
    std::atomic<bool> run_{false};
    std::atomic<std::uint64_t> delivered_{0}, refused_{0};
    std::vector<std::uint8_t> buffer_;
    std::thread thread_;
};

} // namespace vk::instrument::live
