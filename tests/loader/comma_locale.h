#pragma once
// Runs a block of a test under a C library locale whose decimal separator is a comma (built once with
// localedef into the build folder), then puts the "C" locale back.
#include <string>

namespace vk::loader::test {

class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    // True when the C library really reads "1.25" as 1 now.
    bool active() const { return active_; }

private:
    bool active_ = false;
};

} // namespace vk::loader::test
