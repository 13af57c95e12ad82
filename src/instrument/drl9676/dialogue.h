#pragma once
// Small pieces the current family's transfers are built from: a command and its reply, the
// acquisition's run state, and scopes that put the session's time-out and the acquisition back
// on every exit path.
#include "platform/link/session.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vk::instrument::drl9676 {

inline constexpr int kNormalTimeout = 2000;
inline constexpr int kCatalogueWaitMs = 500;
inline constexpr int kRunStopWaitMs = 500;

struct Reply {
    link::Status status = 0; // of the write when it failed, else of the read
    std::string text;
};

// Writes command, waits waitMs on the program's clock, then reads up to maxBytes.
Reply ask(link::Session& session, std::string_view command, std::size_t maxBytes, int waitMs = 0);

// The first integer of a reply ("%i", "%hd"); nullopt when there is none.
std::optional<long long> scanInteger(std::string_view reply);

// Sets a time-out for a scope and puts the normal 2000 ms back at its end.
class TimeoutScope {
public:
    TimeoutScope(link::Session& session, int ms) : session_(session) { session_.setTimeout(ms); }
    ~TimeoutScope() { session_.setTimeout(kNormalTimeout); }
    TimeoutScope(const TimeoutScope&) = delete;
    TimeoutScope& operator=(const TimeoutScope&) = delete;

private:
    link::Session& session_;
};

// Stops the acquisition for a scope ("TRIG:RUN:STAT 0" and a 0.5 s wait) and restarts it at the
// end ("TRIG:RUN:STAT 1") when it was running. With stopAlways the stop command goes out even
// when the acquisition was stopped already.
class AcquisitionPause {
public:
    AcquisitionPause(link::Session& session, bool stopAlways);
    ~AcquisitionPause();
    AcquisitionPause(const AcquisitionPause&) = delete;
    AcquisitionPause& operator=(const AcquisitionPause&) = delete;
    // The status of the first failed write or read, or 0.
    link::Status status() const { return status_; }

private:
    link::Session& session_;
    bool wasRunning_ = false;
    link::Status status_ = 0;
};

} // namespace vk::instrument::drl9676
