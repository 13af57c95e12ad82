// loader.ini as the loader reads it at start-up: the text of the file (cut or whole) into the
// ring index, display type and language, and what the window then shows.
#include "loader/loader_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::size_t kept = std::min(size, vk::loader::kMaxLoaderIniBytes);
    const std::string_view text(reinterpret_cast<const char*>(data), kept);
    const auto values = vk::loader::parseLoaderIni(text, kept < size);
    const auto s = vk::loader::applyIni({}, values);
    if (s.ringIndex < 0 || s.ringIndex >= vk::loader::kRingItemCount) __builtin_trap();
    (void)vk::loader::ringView(s.ringIndex, s.langue);
    (void)vk::loader::languageView(s.langue);
    return 0;
}
