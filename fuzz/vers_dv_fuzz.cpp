// The first line of the firmware container vers.dv (ten versions, thirteen image sizes), and the
// image file names built from the versions it gives.
#include "loader/firmware_container.h"
#include "loader/image_table.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    // The main program's reading: any line, any count of values up to 23.
    const auto scan = vk::firmware::scanContainerLine(line);
    if (scan.count < 0 || scan.count > vk::firmware::kValueCount || scan.end > line.size()) __builtin_trap();
    const auto header = vk::loader::parseContainerHeader(line);
    if (!header) return 0;
    for (int image = 0; image < vk::loader::kImageCount; ++image) {
        const auto info = vk::loader::imageInfo(image);
        if (!info) __builtin_trap();
        const auto size = header->taille[static_cast<std::size_t>(image)];
        if (size < 0) __builtin_trap();
        (void)vk::loader::imageFileName(image, header->vers[static_cast<std::size_t>(info->versionIndex)]);
    }
    return 0;
}
