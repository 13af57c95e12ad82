#pragma once
// One injectable clock and sleeper: the program's fixed waits (splash, mode switches, time-outs)
// go through it, so tests can run them instantly and check what was waited.
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace vk::clock {

using Duration = std::chrono::milliseconds;

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, monotonic.
    virtual std::chrono::milliseconds now() const = 0;
    virtual void sleep(Duration d) = 0;
    // Wall-clock time as seconds since 1970 (UTC).
    virtual std::int64_t wallSeconds() const = 0;
};

class SystemClock final : public Clock {
public:
    std::chrono::milliseconds now() const override;
    void sleep(Duration d) override;
    std::int64_t wallSeconds() const override;
};

// Time stands still until sleep() or advance(); every sleep is recorded.
class FakeClock final : public Clock {
public:
    std::chrono::milliseconds now() const override;
    void sleep(Duration d) override;
    std::int64_t wallSeconds() const override;
    void advance(Duration d);
    void setWallSeconds(std::int64_t s);
    std::vector<Duration> sleeps() const;

private:
    mutable std::mutex mutex_;
    std::chrono::milliseconds now_{0};
    std::int64_t wall_ = 1700000000;
    std::vector<Duration> sleeps_;
};

// The process-wide clock (a SystemClock unless a test installed another).
Clock& current();

// Installs a clock for the life of this object, then puts the previous one back.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

inline void sleepMs(long ms) {
    current().sleep(Duration(ms));
}

} // namespace vk::clock
