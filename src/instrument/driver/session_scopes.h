#pragma once
// Temporary session states of the drivers' transfers, put back on every way out: the time-out
// (back to the family's usual value, which is what the drivers set after a transfer) and, on a
// serial link, the end-of-read mode (off for binary replies, back to the termination character).
#include "platform/link/session.h"

namespace vk::instrument {

class ScopedTimeout {
public:
    ScopedTimeout(link::Session& session, int duringMs, int afterMs);
    ~ScopedTimeout();
    ScopedTimeout(const ScopedTimeout&) = delete;
    ScopedTimeout& operator=(const ScopedTimeout&) = delete;

private:
    link::Session& session_;
    int afterMs_;
};

// Switches a serial session's end-of-read mode off for the scope; does nothing on other links.
class ScopedBinaryReads {
public:
    explicit ScopedBinaryReads(link::Session& session);
    ~ScopedBinaryReads();
    ScopedBinaryReads(const ScopedBinaryReads&) = delete;
    ScopedBinaryReads& operator=(const ScopedBinaryReads&) = delete;
    // The status of switching the mode off (0 on other links).
    link::Status status() const { return status_; }

private:
    link::Session& session_;
    bool serial_;
    link::Status status_ = link::kSuccess;
};

// Runs a function when the scope ends unless dismissed.
template <typename F> class ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit() {
        if (armed_) f_();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    void dismiss() { armed_ = false; }

private:
    F f_;
    bool armed_ = true;
};

} // namespace vk::instrument
