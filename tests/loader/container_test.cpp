// The firmware container: its first line and the extraction of its images.
#include <gtest/gtest.h>

#include "comma_locale.h"
#include "loader/firmware_container.h"
#include "loader_fixtures.h"

namespace vk::loader {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

const std::string k23 =
    "1.07 1000 1001 2.11 1002 1003 2.24 1004 1005 3.05 1006 1.09 1007 3.24 1008 4.24 1009 "
    "2.24 1010 1.05 1011 5.26 1012";

void checkHeaderRules() {
    auto header = parseContainerHeader(k23);
    ASSERT_TRUE(header);
    // Versions and sizes in the line's own order, read with a point whatever the locale says.
    const std::array<double, 10> versions{1.07, 2.11, 2.24, 3.05, 1.09, 3.24, 4.24, 2.24, 1.05, 5.26};
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(header->vers[i], versions[i]) << i;
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(header->taille[i], 1000 + i) << i;

    EXPECT_FALSE(parseContainerHeader(k23.substr(0, k23.rfind(' '))));         // 22 values
    EXPECT_FALSE(parseContainerHeader(k23 + " 7"));                            // 24 values
    EXPECT_TRUE(parseContainerHeader(" \t" + k23 + " \r"));                    // blanks and a CR
    EXPECT_FALSE(parseContainerHeader("1,07" + k23.substr(4)));                // a comma is not a point
    EXPECT_FALSE(parseContainerHeader(k23.substr(0, k23.size() - 4) + "-12")); // negative size
    EXPECT_FALSE(parseContainerHeader(k23.substr(0, k23.size() - 4) + "1.5")); // size not an integer
    EXPECT_FALSE(parseContainerHeader(k23.substr(0, k23.size() - 4) + "99999999999")); // too large
    EXPECT_FALSE(parseContainerHeader("nan" + k23.substr(4)));
    EXPECT_FALSE(parseContainerHeader("inf" + k23.substr(4)));
    EXPECT_FALSE(parseContainerHeader(k23 + " # comment")); // nothing but blanks after the 23 values

    // Sizes are read as "%i" reads them, like the main program's check does.
    const auto hex = parseContainerHeader(k23.substr(0, k23.size() - 4) + "0x64");
    ASSERT_TRUE(hex);
    EXPECT_EQ(hex->taille[12], 100);
    const auto octal = parseContainerHeader(k23.substr(0, k23.size() - 4) + "0144");
    ASSERT_TRUE(octal);
    EXPECT_EQ(octal->taille[12], 100);
}

TEST(ContainerHeader, ExactlyTwentyThreeValues) {
    checkHeaderRules();
}

TEST(ContainerHeader, SameUnderACommaLocale) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.active()) << "the comma locale could not be built";
    checkHeaderRules();
}

TEST(ContainerHeader, ReadFromFile) {
    TempDir dir;
    test::writeFile(dir / "vers.dv", k23 + "\r\n" + "image bytes");
    auto read = readContainerHeader(dir / "vers.dv");
    EXPECT_EQ(read.status, ContainerStatus::Ok);
    EXPECT_EQ(read.header.taille[5], 1005);
    EXPECT_EQ(readContainerHeader(dir / "absent.dv").status, ContainerStatus::Missing);
    EXPECT_EQ(readContainerHeader(dir.path()).status, ContainerStatus::Missing);
    test::writeFile(dir / "short.dv", k23.substr(0, k23.rfind(' ')) + "\n");
    EXPECT_EQ(readContainerHeader(dir / "short.dv").status, ContainerStatus::Invalid);
    test::writeFile(dir / "long.dv", std::string(10000, '1'));
    EXPECT_EQ(readContainerHeader(dir / "long.dv").status, ContainerStatus::Invalid);
}

TEST(ContainerExtraction, ImagesAreTheSlicesOfTheContainer) {
    TempDir dir;
    auto contents = test::smallContainer();
    contents.images[3] = ""; // an empty image is a valid slice
    contents.images[11] = std::string("\x7f"
                                      "ELF\0\r\n\x11\x13",
                                      9); // binary bytes pass untouched
    contents.images[0] = test::hexImage(5);
    test::writeFile(dir / "vers.dv", test::containerBytes(contents) + "trailing bytes are ignored");
    auto read = readContainerHeader(dir / "vers.dv");
    ASSERT_EQ(read.status, ContainerStatus::Ok);
    fs::create_directory(dir / "work");
    auto images = extractImages(dir / "vers.dv", read.header, dir / "work");
    ASSERT_TRUE(images);
    EXPECT_EQ(images->path(0).filename(), "dv8-M_1.07.hex");
    EXPECT_EQ(images->path(6).filename(), "dv9_3.05.hex");
    EXPECT_EQ(images->path(11).filename(), "kt7_1.05.elf");
    EXPECT_EQ(images->path(12).filename(), "kt4bus_5.26.hex");
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(test::readFile(images->path(i)), contents.images[i]) << i;

    const auto kept = images->path(4);
    images.reset();
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(fs::is_empty(dir / "work"));
}

TEST(ContainerExtraction, SizesBeyondTheFileWriteNothing) {
    TempDir dir;
    auto contents = test::smallContainer();
    auto bytes = test::containerBytes(contents);
    test::writeFile(dir / "vers.dv", bytes.substr(0, bytes.size() - 1)); // last image one byte short
    auto read = readContainerHeader(dir / "vers.dv");
    ASSERT_EQ(read.status, ContainerStatus::Ok);
    fs::create_directory(dir / "work");
    EXPECT_FALSE(extractImages(dir / "vers.dv", read.header, dir / "work"));
    EXPECT_TRUE(fs::is_empty(dir / "work"));

    read.header.taille[2] = -5; // a header that bypassed the parser
    test::writeFile(dir / "vers.dv", bytes);
    EXPECT_FALSE(extractImages(dir / "vers.dv", read.header, dir / "work"));
    EXPECT_TRUE(fs::is_empty(dir / "work"));
}

} // namespace
} // namespace vk::loader
