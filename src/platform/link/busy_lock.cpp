#include "platform/link/busy_lock.h"

namespace vk::link {

void BusyLock::acquire() {
    std::unique_lock lock(mutex_);
    const auto me = std::this_thread::get_id();
    freed_.wait(lock, [&] { return !owner_ || *owner_ == me; });
    owner_ = me;
}

bool BusyLock::tryAcquire() {
    std::lock_guard lock(mutex_);
    const auto me = std::this_thread::get_id();
    if (owner_ && *owner_ != me) return false;
    owner_ = me;
    return true;
}

void BusyLock::release() {
    {
        std::lock_guard lock(mutex_);
        if (!owner_ || *owner_ != std::this_thread::get_id()) return;
        owner_.reset();
    }
    freed_.notify_all();
}

bool BusyLock::isSet() const {
    std::lock_guard lock(mutex_);
    return owner_.has_value();
}

bool BusyLock::heldByThisThread() const {
    std::lock_guard lock(mutex_);
    return owner_ && *owner_ == std::this_thread::get_id();
}

BusyGuard::BusyGuard(BusyLock& lock) : lock_(lock), took_(!lock.heldByThisThread()) {
    lock_.acquire();
}

BusyGuard::~BusyGuard() {
    if (took_) lock_.release();
}

} // namespace vk::link
