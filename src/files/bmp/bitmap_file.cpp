#include "files/bmp/bitmap_file.h"

#include "platform/bytes/byte_reader.h"
#include "platform/paths/atomic_file.h"

namespace vk::files {

namespace {
using bytes::Order;
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::int32_t kPixelsPerMetre = 3780; // 96 dots per inch
constexpr int kMaxSide = 32768;

std::size_t rowBytes(int width) {
    return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}
} // namespace

std::vector<std::uint8_t> encodeBitmap(int width, int height, std::span<const std::uint32_t> pixels) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    const std::size_t stride = rowBytes(width);
    const auto imageBytes = static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height));
    bytes::ByteWriter w;
    w.u8('B');
    w.u8('M');
    w.u32(kFileHeaderBytes + kInfoHeaderBytes + imageBytes, Order::Little);
    w.u32(0, Order::Little);
    w.u32(kFileHeaderBytes + kInfoHeaderBytes, Order::Little);
    w.u32(kInfoHeaderBytes, Order::Little);
    w.i32(width, Order::Little);
    w.i32(height, Order::Little);
    w.u16(1, Order::Little);
    w.u16(kBitsPerPixel, Order::Little);
    w.u32(0, Order::Little); // no compression
    w.u32(imageBytes, Order::Little);
    w.i32(kPixelsPerMetre, Order::Little);
    w.i32(kPixelsPerMetre, Order::Little);
    w.u32(0, Order::Little);
    w.u32(0, Order::Little);
    for (int row = height - 1; row >= 0; --row) {
        const auto line = pixels.subspan(static_cast<std::size_t>(row) * static_cast<std::size_t>(width),
                                         static_cast<std::size_t>(width));
        for (const std::uint32_t c : line) {
            w.u8(static_cast<std::uint8_t>(c & 0xFF));
            w.u8(static_cast<std::uint8_t>((c >> 8) & 0xFF));
            w.u8(static_cast<std::uint8_t>((c >> 16) & 0xFF));
        }
        w.fill(stride - static_cast<std::size_t>(width) * 3);
    }
    return w.take();
}

bool SetBitmapToFile(const std::filesystem::path& file, int width, int height,
                     std::span<const std::uint32_t> pixels) {
    const auto data = encodeBitmap(width, height, pixels);
    return !data.empty() && paths::writeFileAtomically(file, data);
}

} // namespace vk::files
