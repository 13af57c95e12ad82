// The trace opener's decoding of a whole file: the decoder its header and size choose (text trace,
// the current family's three formats), with the memorised channel and the two choice dialogs
// answered from the input's first bytes.
#include "files/trace_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int memo = data[0] % 6 - 1; // -1 (stale) to 4
    const int answer = static_cast<int>(data[1] % 6) - 1;
    const std::span<const std::uint8_t> file(data + 2, size - 2);

    vk::files::TraceDecodeHooks hooks;
    hooks.chooseChannel = [answer](const std::vector<vk::files::ChannelChoiceItem>&) { return answer; };
    hooks.chooseColumn = [answer](const std::vector<std::string>&) { return answer; };
    int memoChannel = memo;
    auto out = vk::files::decodeTraceBytes(file, file.size(), hooks, memoChannel);
    if (memoChannel != 0) __builtin_trap();
    if (out.result && out.result->ok() && out.result->trace.descriptor.pointCount < 0) __builtin_trap();
    return 0;
}
