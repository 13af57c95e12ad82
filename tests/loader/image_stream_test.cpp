// Intel-hex line reading, the .elf checksum, handshake and blocks, and the image table.
#include <gtest/gtest.h>

#include <sstream>

#include "loader/image_stream.h"
#include "loader/image_table.h"

namespace vk::loader {
namespace {

std::vector<std::pair<std::string, std::uint64_t>> readAll(const std::string& text,
                                                           HexLineReader::Status& last) {
    std::istringstream in(text);
    HexLineReader reader(in);
    std::vector<std::pair<std::string, std::uint64_t>> out;
    HexLine line;
    while ((last = reader.next(line)) == HexLineReader::Status::Line)
        out.emplace_back(line.text, line.consumed);
    return out;
}

TEST(HexLineReader, LfAndCrlfCountTheBytesOfTheFile) {
    HexLineReader::Status last;
    auto crlf = readAll(":10000000AA\r\n:00000001FF\r\n", last);
    EXPECT_EQ(last, HexLineReader::Status::End);
    ASSERT_EQ(crlf.size(), 2u);
    EXPECT_EQ(crlf[0].first, ":10000000AA");
    EXPECT_EQ(crlf[0].second, 13u);

    auto lf = readAll(":10000000AA\n\n:00000001FF", last);
    ASSERT_EQ(lf.size(), 3u);
    EXPECT_EQ(lf[0].second, 12u);
    EXPECT_EQ(lf[1].first, "");
    EXPECT_EQ(lf[2].first, ":00000001FF");
    EXPECT_EQ(lf[2].second, 11u);

    auto fifty = readAll(std::string(50, 'A') + "\r\n" + std::string(51, 'B') + "\n", last);
    ASSERT_EQ(fifty.size(), 1u);
    EXPECT_EQ(last, HexLineReader::Status::TooLong);
}

TEST(ElfImage, ChecksumHandshakeAndBlocks) {
    const std::vector<std::uint8_t> bytes{0x01, 0x02, 0xFF};
    EXPECT_EQ(Checksum(bytes), 0xFFFFFEFDu); // ~(1 + 2 + 255)
    EXPECT_EQ(Checksum({}), 0xFFFFFFFFu);
    EXPECT_EQ(handshakeText(1000, 0xFFFFFEFDu), "000003e8fffffefd");
    EXPECT_EQ(nextBlockSize(1024), 512u);
    EXPECT_EQ(nextBlockSize(488), 488u);
    EXPECT_EQ(nextBlockSize(513), 512u);
}

TEST(ImageTable, SpeedsPromptsAndInstructions) {
    const std::array<int, 13> speeds{115200, 115200, 115200, 115200, 115200, 115200, 921600,
                                     115200, 115200, 460800, 115200, 57600,  460800};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(linkSpeed(i), speeds[i]) << i;
    for (int i : {6, 9, 11, 12})
        EXPECT_EQ(linkPrompt(i), TextId::BranchUSB) << i;
    for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 10})
        EXPECT_EQ(linkPrompt(i), TextId::BranchSerie) << i;

    EXPECT_EQ(instructionLayout(6).second, TextId::Instruc);
    EXPECT_EQ(instructionLayout(6).photoLeft, 211);
    EXPECT_EQ(instructionLayout(4).second, TextId::Instruc);
    EXPECT_EQ(instructionLayout(8).second, TextId::Instruc2);
    EXPECT_EQ(instructionLayout(12).first, TextId::BranchScope4);
    auto handheld = instructionLayout(11);
    EXPECT_EQ(handheld.photo, 2);
    EXPECT_EQ(handheld.photoTop, 20);
    EXPECT_EQ(imageFileName(11, 1.05), "kt7_1.05.elf");
    EXPECT_EQ(imageFileName(2, 2.0), "dv6-M_2.00.hex");
    EXPECT_EQ(imageFileName(13, 1.0), "");
}

} // namespace
} // namespace vk::loader
