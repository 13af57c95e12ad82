// Text trace files: the title line's columns and the whole reader, with the column choice answered
// from the input's first byte.
#include "files/text_trace.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int answer = static_cast<int>(data[0] % 8) - 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    (void)vk::files::textTraceColumns(text);
    std::istringstream in(text);
    auto r = vk::files::readTextTrace(in, [answer](const std::vector<std::string>&) { return answer; });
    if (r.ok() &&
        vk::files::sampleCount(r.trace.samples) != static_cast<std::size_t>(vk::files::kTextTracePoints))
        __builtin_trap();
    return 0;
}
