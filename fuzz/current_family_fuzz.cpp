// The current family's decoders called directly with every kind, so that inputs of any size reach
// the ScpiTraceFile, HandheldTraceFile and MultiChannelTraceFile readers.
#include "files/current_family.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int kind = data[0] % 4;
    const int memo = (data[0] >> 2) % 6 - 1;
    const int answer = (data[0] >> 5) - 1;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    const vk::files::ChannelChooser choose = [answer](const std::vector<vk::files::ChannelChoiceItem>&) {
        return answer;
    };
    int memoChannel = memo;
    auto r = vk::files::decodeCurrentFamily(file, kind, memoChannel, choose);
    if (memoChannel != 0) __builtin_trap();
    if (r.ok() &&
        vk::files::sampleCount(r.trace.samples) != static_cast<std::size_t>(r.trace.descriptor.pointCount))
        __builtin_trap();
    (void)vk::files::dvQuillaven_TransformData(file);
    (void)vk::files::dvDRL9676_TransformData(file);
    return 0;
}
