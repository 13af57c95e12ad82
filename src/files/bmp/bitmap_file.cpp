#include "files/bmp/bitmap_file.h"

#include "platform/bytes/byte_reader.h"
#include "platform/paths/atomic_file.h"

#include <algorithm>

namespace vk::files {

namespace {
using bytes::Order;
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr int kMaxSide = 32768;
constexpr int kTrueColour = 24;

bool validDepth(int d) {
    return d == 1 || d == 4 || d == 8 || d == kTrueColour;
}

std::size_t minimalRowBytes(int width, int d) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(d) + 7) / 8;
}
} // namespace

std::vector<std::uint8_t> encodeBitmap(const PlatformBitmap& b) {
    if (b.width <= 0 || b.height <= 0 || b.width > kMaxSide || b.height > kMaxSide ||
        !validDepth(b.bitsPerPixel))
        return {};
    const auto platformRow = static_cast<std::size_t>(std::max(b.bytesPerRow, 0));
    const auto rows = static_cast<std::size_t>(b.height);
    if (platformRow < minimalRowBytes(b.width, b.bitsPerPixel) || b.bits.size() < platformRow * rows)
        return {};
    const bool paletted = b.bitsPerPixel < kTrueColour;
    const std::size_t entries =
        paletted ? std::min(b.colourTable.size(), std::size_t{1} << b.bitsPerPixel) : std::size_t{0};
    if (paletted && entries == 0) return {};

    // Rows as every reader expects them: the pixels' own bytes padded to a multiple of four,
    // whatever padding the drawing library keeps in its rows.
    const std::size_t used = minimalRowBytes(b.width, b.bitsPerPixel);
    const std::size_t stride = (used + 3) / 4 * 4;
    const auto imageBytes = static_cast<std::uint32_t>(stride * rows);
    const auto paletteBytes = static_cast<std::uint32_t>(4 * entries);
    bytes::ByteWriter w;
    w.u8('B');
    w.u8('M');
    w.u32(kFileHeaderBytes + kInfoHeaderBytes + paletteBytes + imageBytes, Order::Little);
    w.u32(0, Order::Little);
    w.u32(kFileHeaderBytes + kInfoHeaderBytes + paletteBytes, Order::Little);
    w.u32(kInfoHeaderBytes, Order::Little);
    w.i32(b.width, Order::Little);
    w.i32(b.height, Order::Little);
    w.u16(1, Order::Little);
    w.u16(static_cast<std::uint16_t>(b.bitsPerPixel), Order::Little);
    w.u32(0, Order::Little); // no compression
    w.u32(imageBytes, Order::Little);
    w.u32(0, Order::Little); // resolution
    w.u32(0, Order::Little);
    w.u32(static_cast<std::uint32_t>(entries), Order::Little);
    w.u32(0, Order::Little);
    for (std::size_t k = 0; k < entries; ++k)
        w.u32(b.colourTable[k] & 0xFFFFFFu, Order::Little); // blue, green, red, 0
    std::vector<std::uint8_t> row(stride);
    for (std::size_t r = rows; r-- > 0;) {
        std::fill(row.begin(), row.end(), std::uint8_t{0});
        const auto* src = b.bits.data() + r * platformRow;
        std::copy(src, src + used, row.begin());
        if (b.bitsPerPixel == kTrueColour)
            for (std::size_t x = 0; x < static_cast<std::size_t>(b.width); ++x)
                std::swap(row[3 * x], row[3 * x + 2]);
        w.bytes(row);
    }
    return w.take();
}

std::vector<std::uint8_t> encodeBitmap(int width, int height, std::span<const std::uint32_t> pixels) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    PlatformBitmap b;
    b.width = width;
    b.height = height;
    b.bitsPerPixel = kTrueColour;
    b.bytesPerRow = 3 * width;
    b.bits.reserve(pixels.size() * 3);
    for (const std::uint32_t c : pixels) {
        b.bits.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFF));
        b.bits.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
        b.bits.push_back(static_cast<std::uint8_t>(c & 0xFF));
    }
    return encodeBitmap(b);
}

bool SetBitmapToFile(const std::filesystem::path& file, const PlatformBitmap& bitmap) {
    const auto data = encodeBitmap(bitmap);
    return !data.empty() && paths::writeFileAtomically(file, data);
}

bool SetBitmapToFile(const std::filesystem::path& file, int width, int height,
                     std::span<const std::uint32_t> pixels) {
    const auto data = encodeBitmap(width, height, pixels);
    return !data.empty() && paths::writeFileAtomically(file, data);
}

} // namespace vk::files
