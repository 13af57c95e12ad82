// loader.ini as the loader reads it at start-up (from a file: the reader takes a path).
#include "loader/loader_settings.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto path =
        std::filesystem::temp_directory_path() / ("vk_fuzz_loader_" + std::to_string(::getpid()) + ".ini");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto values = vk::loader::readLoaderIni(path);
    if (values) {
        const auto s = vk::loader::applyIni({}, *values);
        if (s.ringIndex < 0 || s.ringIndex >= vk::loader::kRingItemCount) __builtin_trap();
        (void)vk::loader::ringView(s.ringIndex, s.langue);
        (void)vk::loader::languageView(s.langue);
    }
    return 0;
}
