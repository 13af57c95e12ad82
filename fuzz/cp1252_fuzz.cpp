// Windows-1252 bytes to UTF-8 and back, and the UTF-8 length and cut helpers on any bytes.
#include "platform/text/encoding.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Every byte is one character, so the round trip gives the bytes back.
    const auto utf8 = vk::text::cp1252ToUtf8(bytes);
    if (vk::text::utf8ToCp1252(utf8) != bytes) __builtin_trap();
    if (vk::text::utf8Length(utf8) != size) __builtin_trap();
    // The same bytes read as (possibly malformed) UTF-8.
    const auto back = vk::text::utf8ToCp1252(bytes);
    if (back.size() != vk::text::utf8Length(bytes)) __builtin_trap();
    const std::size_t keep = size > 0 ? data[0] % 16 : 0;
    const auto cut = vk::text::utf8Truncate(bytes, keep);
    if (cut.size() > size || vk::text::utf8Length(cut) > keep) __builtin_trap();
    return 0;
}
