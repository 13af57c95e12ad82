// The program's own window files read back: trace groups and function results.
#include "files/group_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    if (const auto g = vk::files::decodeTraceGroup(file)) (void)vk::files::encodeTraceGroup(*g);
    (void)vk::files::decodeFunctionResult(file);
    (void)vk::files::singleChannelPart(file, static_cast<int>(size % 5));
    return 0;
}
