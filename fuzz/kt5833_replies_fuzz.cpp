// The KT5833 family's replies to the Control panel's settings queries (NUL-separated fields).
#include "control/panel/kt5833_replies.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Cuts the input at NUL bytes into the reply fields, in the order of the fields array, then
// interprets the filled structure and traps when a decoded setting leaves its range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    vk::control::KT5833Replies r;
    std::string* fields[] = {&r.range[0],        &r.range[1], &r.coupling[0], &r.coupling[1],
                             &r.timeBase,        &r.source,   &r.acquisition, &r.timeMode,
                             &r.triggerCoupling, &r.slope,    &r.running};
    std::size_t start = 0;
    for (std::string* f : fields) {
        // The piece after the last NUL runs to the end of the input: "a", NUL, "b" sets range[0]
        // to "a" and range[1] to "b", and the remaining fields keep their initial state.
        const std::size_t end = bytes.find('\0', start);
        *f = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const auto s = vk::control::interpretKT5833(r);
    if (s.triggerCoupling < 0 || s.triggerCoupling > 5 || (s.source && (*s.source < 0 || *s.source > 4)) ||
        (s.mode && (*s.mode < 0 || *s.mode > 2)) || (s.runState != 0 && s.runState != 1))
        __builtin_trap();
    return 0;
}
