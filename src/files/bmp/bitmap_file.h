#pragma once
// The bitmap writer (`SetBitmapToFile`): an uncompressed 24-bit Windows bitmap, rows bottom-up,
// each padded with zero bytes to a multiple of four. Pure bytes in and out; the file is written
// whole or not at all.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace vk::files {

// pixels: width x height colours 0xRRGGBB, top row first.
std::vector<std::uint8_t> encodeBitmap(int width, int height, std::span<const std::uint32_t> pixels);

// Writes the bitmap; false (and no file, or the old one untouched) when the sizes do not match
// the pixels or the file cannot be written.
bool SetBitmapToFile(const std::filesystem::path& file, int width, int height,
                     std::span<const std::uint32_t> pixels);

} // namespace vk::files
