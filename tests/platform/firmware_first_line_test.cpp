// The firmware container's first line read value by value as "%f %i %i %f ..." reads it, checked
// against the C library's own scan of the same line in the C locale.
#include "platform/firmware/container_header.h"

#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <locale.h>
#include <string>
#include <vector>

namespace vk::firmware {
namespace {

const std::string k23 =
    "1.07 1000 1001 2.11 1002 1003 2.24 1004 1005 3.05 1006 1.09 1007 3.24 1008 4.24 1009 "
    "2.24 1010 1.05 1011 5.26 1012";

// The C library's reading, in the C locale whatever the process uses.
struct Oracle {
    int count = 0;
    ContainerHeader header;
};
Oracle cScan(const std::string& line) {
    const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    const locale_t previous = uselocale(c);
    double v[kVersionCount] = {};
    int t[kImageCount] = {};
    const int n = std::sscanf(
        line.c_str(), "%lf %i %i %lf %i %i %lf %i %i %lf %i %lf %i %lf %i %lf %i %lf %i %lf %i %lf %i", &v[0],
        &t[0], &t[1], &v[1], &t[2], &t[3], &v[2], &t[4], &t[5], &v[3], &t[6], &v[4], &t[7], &v[5], &t[8],
        &v[6], &t[9], &v[7], &t[10], &v[8], &t[11], &v[9], &t[12]);
    uselocale(previous);
    freelocale(c);
    Oracle o;
    o.count = n < 0 ? 0 : n;
    for (int k = 0; k < kVersionCount; ++k)
        o.header.vers[static_cast<std::size_t>(k)] = v[k];
    for (int k = 0; k < kImageCount; ++k)
        o.header.taille[static_cast<std::size_t>(k)] = t[k];
    return o;
}

std::string withSize0(const std::string& size) {
    return "1.07 " + size + k23.substr(9);
}

TEST(ContainerFirstLine, ReadsAsTheCLibraryReadsIt) {
    const std::vector<std::string> lines{
        k23,
        k23 + " 7",                    // a 24th value
        k23 + " # built 2024-05-02",   // a comment
        k23 + "garbage",               // text right after the 23rd value
        "\t " + k23 + " \r",           // blanks around
        withSize0("0x64"),             // hexadecimal
        withSize0("0X1f"),             //
        withSize0("0144"),             // octal
        withSize0("0"),                //
        withSize0("08"),               // "0", then "8" is the next value
        withSize0("-0x10"),            // a sign before a base
        withSize0("+12"),              //
        withSize0("-5"),               //
        withSize0("2147483647"),       // the largest int
        withSize0("1.5"),              // "1", then ".5" is the next version
        withSize0("x"),                // no number: the scan stops
        withSize0("+"),                // a lone sign
        "+1.5e1" + k23.substr(4),      // versions with sign and exponent
        ".5" + k23.substr(4),          //
        "5." + k23.substr(4),          //
        "1,07" + k23.substr(4),        // a comma is not a decimal point
        k23.substr(0, k23.rfind(' ')), // 22 values
        "",                            //
        "1.07 1000",                   //
    };
    for (const auto& line : lines) {
        const auto ours = scanContainerLine(line);
        const auto c = cScan(line);
        ASSERT_EQ(ours.count, c.count) << line;
        int versions = 0, sizes = 0;
        // Only the values read are compared: the rest keep their initial values.
        constexpr std::array kIsVersion{true,  false, false, true, false, false, true,  false,
                                        false, true,  false, true, false, true,  false, true,
                                        false, true,  false, true, false, true,  false};
        for (int k = 0; k < ours.count; ++k) {
            if (kIsVersion[static_cast<std::size_t>(k)]) {
                EXPECT_DOUBLE_EQ(ours.header.vers[static_cast<std::size_t>(versions)],
                                 c.header.vers[static_cast<std::size_t>(versions)])
                    << line << " value " << k;
                ++versions;
            } else {
                EXPECT_EQ(ours.header.taille[static_cast<std::size_t>(sizes)],
                          c.header.taille[static_cast<std::size_t>(sizes)])
                    << line << " value " << k;
                ++sizes;
            }
        }
    }
}

TEST(ContainerFirstLine, TextThatOnlyBeginsANumberOrOverflowsStopsTheScan) {
    // Where the C library is lenient or the result is undefined, the scan stops at the value.
    struct Case {
        std::string line;
        int count;
    };
    const std::vector<Case> cases{
        {withSize0("0x"), 1},          // "0x" begins a hexadecimal number but is none
        {withSize0("2147483648"), 1},  // does not fit an int
        {withSize0("-2147483649"), 1}, //
        {"1e" + k23.substr(4), 0},     // an exponent without digits
        {"1e+" + k23.substr(4), 0},    //
        {"nan" + k23.substr(4), 0},    // versions are decimal numbers
        {"inf" + k23.substr(4), 0},    //
    };
    for (const auto& c : cases)
        EXPECT_EQ(scanContainerLine(c.line).count, c.count) << c.line;
    EXPECT_EQ(scanContainerLine(withSize0("-2147483648")).header.taille[0], -2147483648LL);
}

TEST(ContainerFirstLine, ValuesNotReadKeepTheirInitialValues) {
    ContainerHeader initial;
    initial.vers.fill(9.5);
    initial.taille.fill(77);
    const auto scan = scanContainerLine("1.25 0x10 2", initial);
    EXPECT_EQ(scan.count, 3);
    EXPECT_EQ(scan.end, 11u);
    EXPECT_DOUBLE_EQ(scan.header.vers[0], 1.25);
    EXPECT_DOUBLE_EQ(scan.header.vers[1], 9.5);
    EXPECT_EQ(scan.header.taille[0], 16);
    EXPECT_EQ(scan.header.taille[1], 2);
    EXPECT_EQ(scan.header.taille[2], 77);
}

} // namespace
} // namespace vk::firmware
