#pragma once
// The KT6333 family's trace and setup files carry the signature "KT6" (that case) within their
// first 20 bytes.
#include <filesystem>
#include <string_view>

namespace vk::control::older {

bool headHasFamilySignature(std::string_view head);
// The first 30 bytes of the file checked; false when it cannot be read.
bool hasFamilySignature(const std::filesystem::path& file);

} // namespace vk::control::older
