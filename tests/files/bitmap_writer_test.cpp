// The bitmap writer: 1-, 4-, 8- and 24-bit bitmaps read back by PIL pixel for pixel, the header
// fields of each depth, and failures reported.
#include "files/bmp/bitmap_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vk::files {
namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buf[512];
    while (pipe && std::fgets(buf, sizeof buf, pipe.get()))
        out += buf;
    return out;
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A bitmap of the given depth whose pixel (x, y) has colour index (x + 2y) mod colours; rows
// packed with the leftmost pixel in the high bits, padded to `extra` bytes beyond the minimum.
PlatformBitmap paletted(int width, int height, int depth, std::size_t colours, int extra) {
    PlatformBitmap b;
    b.width = width;
    b.height = height;
    b.bitsPerPixel = depth;
    b.bytesPerRow = (width * depth + 7) / 8 + extra;
    for (std::size_t k = 0; k < colours; ++k)
        b.colourTable.push_back(
            static_cast<std::uint32_t>((k * 37 % 256) << 16 | (k * 91 % 256) << 8 | (k * 13 % 256)));
    b.bits.assign(static_cast<std::size_t>(b.bytesPerRow * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned index = static_cast<unsigned>(x + 2 * y) % static_cast<unsigned>(colours);
            const int bit = x * depth;
            auto& byte = b.bits[static_cast<std::size_t>(y * b.bytesPerRow + bit / 8)];
            byte = static_cast<std::uint8_t>(byte | index << (8 - depth - bit % 8));
        }
    return b;
}

// "r,g,b r,g,b ..." of the bitmap's pixels, top row first.
std::string expectedPixels(const PlatformBitmap& b) {
    std::string s;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            std::uint32_t c;
            if (b.bitsPerPixel == 24) {
                const auto* p = &b.bits[static_cast<std::size_t>(y * b.bytesPerRow + 3 * x)];
                c = static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
            } else {
                const unsigned index =
                    static_cast<unsigned>(x + 2 * y) % static_cast<unsigned>(b.colourTable.size());
                c = b.colourTable[index];
            }
            s += std::to_string(c >> 16) + "," + std::to_string((c >> 8) & 0xFF) + "," +
                 std::to_string(c & 0xFF) + " ";
        }
    return s + "\n";
}

std::string pilPixels(const fs::path& file) {
    return run("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + file.string() +
               "'); print(''.join('%d,%d,%d ' % p for p in im.convert('RGB').getdata()))\"");
}

class BitmapWriter : public ::testing::Test {
protected:
    fs::path file(const std::string& name) {
        return fs::path(::testing::TempDir()) / (std::to_string(::getpid()) + "_" + name);
    }
};

TEST_F(BitmapWriter, EveryDepthReadsBackByPil) {
    PlatformBitmap rgb;
    rgb.width = 5;
    rgb.height = 3;
    rgb.bitsPerPixel = 24;
    rgb.bytesPerRow = 15;
    for (int k = 0; k < 45; ++k)
        rgb.bits.push_back(static_cast<std::uint8_t>(k * 29 % 256));
    const std::pair<PlatformBitmap, const char*> cases[] = {
        {paletted(9, 3, 1, 2, 0), "1-bit"},
        {paletted(7, 4, 4, 16, 1), "4-bit"},
        {paletted(5, 3, 8, 256, 0), "8-bit"},
        {paletted(6, 2, 8, 5, 2), "8-bit, short table"},
        {rgb, "24-bit"},
    };
    for (const auto& [bitmap, what] : cases) {
        const auto path = file("depth.bmp");
        ASSERT_TRUE(SetBitmapToFile(path, bitmap)) << what;
        EXPECT_EQ(pilPixels(path), expectedPixels(bitmap)) << what;
        fs::remove(path);
    }
}

TEST_F(BitmapWriter, HeaderFieldsFollowWhatWasWritten) {
    // 8 bits with a 256-entry table: 1024 palette bytes, 256 colours, pixels at 1078.
    const auto full = encodeBitmap(paletted(5, 3, 8, 256, 0));
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(le32(full, 10), 1078u);
    EXPECT_EQ(le32(full, 46), 256u);
    EXPECT_EQ(le32(full, 34), 3u * 8u);
    EXPECT_EQ(le32(full, 2), full.size());
    // A 5-entry table writes 5 entries: the pixel offset and the count say so.
    const auto shortTable = encodeBitmap(paletted(6, 2, 8, 5, 2));
    EXPECT_EQ(le32(shortTable, 10), 54u + 20u);
    EXPECT_EQ(le32(shortTable, 46), 5u);
    // A table longer than the depth allows is cut to 2^d entries.
    EXPECT_EQ(le32(encodeBitmap(paletted(4, 1, 1, 7, 0)), 46), 2u);
    // 24 bits: no palette; rows of 4 pixels are 12 bytes, of 5 pixels 16 bytes with one padding.
    const std::vector<std::uint32_t> four(4 * 2, 0x123456), five(5 * 2, 0x123456);
    const auto a = encodeBitmap(4, 2, four), b = encodeBitmap(5, 2, five);
    EXPECT_EQ(le32(a, 10), 54u);
    EXPECT_EQ(le32(a, 46), 0u);
    EXPECT_EQ(le32(a, 34), 24u);
    EXPECT_EQ(le32(b, 34), 32u);
    EXPECT_EQ((std::vector<std::uint8_t>(a.begin() + 54, a.begin() + 57)),
              (std::vector<std::uint8_t>{0x56, 0x34, 0x12}));
    EXPECT_EQ(b[54 + 15], 0);
}

TEST_F(BitmapWriter, BadBitmapsAndFailedWritesAreReported) {
    auto noTable = paletted(4, 2, 8, 4, 0);
    noTable.colourTable.clear();
    auto shortBits = paletted(4, 2, 8, 4, 0);
    shortBits.bits.pop_back();
    auto depth16 = paletted(4, 2, 8, 4, 0);
    depth16.bitsPerPixel = 16;
    for (const auto& bad : {noTable, shortBits, depth16, PlatformBitmap{}})
        EXPECT_TRUE(encodeBitmap(bad).empty());
    EXPECT_FALSE(SetBitmapToFile(file("missing-folder") / "x.bmp", paletted(4, 2, 8, 4, 0)));
    // A failed write leaves an existing file as it was.
    const auto kept = file("kept.bmp");
    std::ofstream(kept) << "old";
    EXPECT_FALSE(SetBitmapToFile(kept, noTable));
    EXPECT_EQ(fs::file_size(kept), 3u);
    fs::remove(kept);
}

} // namespace
} // namespace vk::files
