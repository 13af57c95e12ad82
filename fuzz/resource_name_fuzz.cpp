// VISA-style resource names as stored in vkdoran.ini or typed in the communication dialog.
#include "platform/link/resource_name.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto name = vk::link::parseResourceName(text);
    if (name && name->kind == vk::link::ResourceName::Kind::Serial && name->portNumber < 0) __builtin_trap();
    return 0;
}
