#pragma once
// The bitmap writer (`SetBitmapToFile`): an uncompressed Windows bitmap of 1, 4, 8 or 24 bits per
// pixel, rows bottom-up, each padded with zero bytes to a multiple of four; a colour table only
// for 8 bits or fewer, as long as the bitmap's own table. Pure bytes in and out; the file is
// written whole or not at all.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace vk::files {

// A bitmap as a drawing library hands it over.
struct PlatformBitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24; // 1, 4, 8 or 24
    int bytesPerRow = 0;   // of `bits`; at least width x bitsPerPixel / 8 rounded up
    // Colours 0xRRGGBB, for 8 bits per pixel or fewer (at most 2^bitsPerPixel are written).
    std::vector<std::uint32_t> colourTable;
    // Rows top first, bytesPerRow each; 24-bit pixels red, green, blue; packed pixels with the
    // leftmost one in the high bits.
    std::vector<std::uint8_t> bits;
};

// The file's bytes; empty when the bitmap does not hold together (sizes, depth, a missing colour
// table, too few bits).
std::vector<std::uint8_t> encodeBitmap(const PlatformBitmap& bitmap);
// pixels: width x height colours 0xRRGGBB, top row first, as a 24-bit bitmap.
std::vector<std::uint8_t> encodeBitmap(int width, int height, std::span<const std::uint32_t> pixels);

// Writes the bitmap; false (and no file, or the old one untouched) when it does not hold
// together or the file cannot be written.
bool SetBitmapToFile(const std::filesystem::path& file, const PlatformBitmap& bitmap);
bool SetBitmapToFile(const std::filesystem::path& file, int width, int height,
                     std::span<const std::uint32_t> pixels);

} // namespace vk::files
