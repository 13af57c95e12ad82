// What a boot loader sends the loader: bytes collected up to a carriage return, then the text's
// classification for an image chosen by the input's first byte.
#include "loader/image_table.h"
#include "loader/receive_rules.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int image = data[0] % vk::loader::kImageCount;
    vk::loader::TextCollector collector;
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    while (!rest.empty()) {
        const std::size_t n = std::min<std::size_t>(rest.size(), 1 + rest[0] % 64);
        collector.feed(rest.first(n));
        rest = rest.subspan(n);
        if (collector.size() > vk::loader::kMaxPendingBytes) __builtin_trap();
        while (collector.ready()) {
            const auto text = collector.take();
            if (text.size() > vk::loader::kMaxTextBytes) __builtin_trap();
            (void)vk::loader::classifyText(text, image);
            (void)vk::loader::isBanner(text);
        }
    }
    return 0;
}
