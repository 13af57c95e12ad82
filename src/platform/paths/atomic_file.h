#pragma once
// Whole-file reads and crash-safe rewrites: the new contents go to a temporary file beside the
// target, are flushed to disk and then renamed over it, so the target is always either the old
// file or the complete new one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vk::paths {

// The file's bytes (at most maxBytes of them); nullopt when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes);

// Replaces file with bytes; false (and the old file untouched) on any failure.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);
bool writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

} // namespace vk::paths
