#pragma once
// Saving a whole file without ever losing the old one: the bytes go to a new file beside the
// target, which then replaces the target in one rename.
#include <cstdint>
#include <filesystem>
#include <span>

namespace vk::shell {

// True when the target now holds exactly these bytes. On failure the target is as it was and no
// temporary file is left behind.
bool writeFileReplacing(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

} // namespace vk::shell
