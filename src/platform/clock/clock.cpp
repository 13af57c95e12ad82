#include "platform/clock/clock.h"

#include <atomic>
#include <thread>

namespace vk::clock {

std::chrono::milliseconds SystemClock::now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::sleep(Duration d) {
    std::this_thread::sleep_for(d);
}

std::int64_t SystemClock::wallSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::chrono::milliseconds FakeClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void FakeClock::sleep(Duration d) {
    std::lock_guard lock(mutex_);
    sleeps_.push_back(d);
    now_ += d;
}

std::int64_t FakeClock::wallSeconds() const {
    std::lock_guard lock(mutex_);
    return wall_ + std::chrono::duration_cast<std::chrono::seconds>(now_).count();
}

void FakeClock::advance(Duration d) {
    std::lock_guard lock(mutex_);
    now_ += d;
}

void FakeClock::setWallSeconds(std::int64_t s) {
    std::lock_guard lock(mutex_);
    wall_ = s - std::chrono::duration_cast<std::chrono::seconds>(now_).count();
}

std::vector<Duration> FakeClock::sleeps() const {
    std::lock_guard lock(mutex_);
    return sleeps_;
}

namespace {
SystemClock systemClock;
std::atomic<Clock*> installed{&systemClock};
} // namespace

Clock& current() {
    return *installed.load();
}

ScopedClock::ScopedClock(Clock& clock) : previous_(installed.exchange(&clock)) {}
ScopedClock::~ScopedClock() {
    installed.store(previous_);
}

} // namespace vk::clock
