#pragma once
// A temporary change of a variable: sets it for the life of this object, then puts the value it
// had back. For the program's replaceable tables (hooks, services) and settings that a scope
// changes, e.g. `ScopedOverride use(instrumentHooks(), recording);`.
#include <utility>

namespace vk {

template <class T> class [[nodiscard]] ScopedOverride {
public:
    ScopedOverride(T& target, T value) : target_(target), previous_(std::move(target)) {
        target_ = std::move(value);
    }
    ~ScopedOverride() { target_ = std::move(previous_); }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

    // The value the variable had before.
    const T& previous() const { return previous_; }

private:
    T& target_;
    T previous_;
};

} // namespace vk
