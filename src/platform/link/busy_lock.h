#pragma once
// The session's busy lock: the exclusion behind the busy flag of the instrument dialogues.
// It keeps the flag's observable rules: "set" waits while another thread holds it, then holds it;
// setting it again from the holding thread changes nothing; "clear" frees it, and a clear from a
// thread that does not hold it changes nothing (the holder frees it when its dialogue ends).
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace vk::link {

class BusyLock {
public:
    // Waits while another thread holds the lock, then holds it.
    void acquire();
    // Holds the lock when it is free (or already held by this thread); false otherwise.
    bool tryAcquire();
    // Frees the lock when this thread holds it.
    void release();
    // The flag's value: true while any thread holds the lock.
    bool isSet() const;
    bool heldByThisThread() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::optional<std::thread::id> owner_;
};

// Holds a BusyLock for a scope; releases it only when this guard took it.
class BusyGuard {
public:
    explicit BusyGuard(BusyLock& lock);
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    BusyLock& lock_;
    bool took_;
};

} // namespace vk::link
