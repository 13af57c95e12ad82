#pragma once
// Whole-file reads and crash-safe rewrites: the new contents go to a temporary file beside the
// target, are flushed to disk and then renamed over it, so the target is always either the old
// file or the complete new one.
//
// A rewrite keeps what the user gave the file it replaces: a file without permission to write is
// left alone (the write fails); the mode (and, where allowed, the owner) stay; a symbolic link
// stays a link and its final target is replaced, through a temporary in the target's folder; a
// file with several hard links, or in a folder where no temporary can be made, is rewritten in
// place so every name keeps seeing it (then only a failure during the write itself can leave it
// half-written). New files take the usual mode less the umask.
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

// Replaces file with bytes as above; false on any failure (the old file untouched, but for a
// failure in the middle of an in-place rewrite).
// Durable: the bytes and the rename reach the disk before it returns. Scratch: for the program's
// own working copies, which a crash makes worthless anyway; the replacement is still all or
// nothing for every reader, without waiting for the disk.
enum class Durability { Durable, Scratch };
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         Durability durability = Durability::Durable);
bool writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         Durability durability = Durability::Durable);

} // namespace vk::paths
