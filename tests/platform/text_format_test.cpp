// Byte-exact tables for the formatting helpers. Expected texts of the floating-point rows were
// checked against Python's printf-style formatting (correct rounding of the binary value).
#include "platform/text/format.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace vt = vk::text;

namespace {

struct Row {
    const char* format;
    std::string got;
    std::string expected;
};

void expectRows(const std::vector<Row>& rows) {
    for (const auto& r : rows)
        EXPECT_EQ(r.got, r.expected) << r.format;
}

} // namespace

TEST(TextFormat, Integers) {
    expectRows({
        {"%i", vt::fmtInt(0), "0"},
        {"%i", vt::fmtInt(-42), "-42"},
        {"%d[b4]", vt::fmtInt(2147483647), "2147483647"},
        {"%i", vt::fmtInt(std::numeric_limits<long long>::min()), "-9223372036854775808"},
        {"%i[b2]", vt::fmtInt16(1234), "1234"},
        {"%i[b2]", vt::fmtInt16(50000), "-15536"}, // a two-byte signed value
        {"%i[b2]", vt::fmtInt16(-1), "-1"},
        {"%i[b2]", vt::fmtInt16(65536 + 7), "7"},
        {"%i[w2p0]", vt::fmtIntZeroPad(7, 2), "07"},
        {"%i[w2p0]", vt::fmtIntZeroPad(0, 2), "00"},
        {"%i[w2p0]", vt::fmtIntZeroPad(59, 2), "59"},
        {"%i[w2p0]", vt::fmtIntZeroPad(123, 2), "123"}, // wider than the field: written whole
        {"%i[w2p0]", vt::fmtIntZeroPad(-5, 3), "-05"},  // zeros after the sign
        {"%i[w3p0]", vt::fmtIntZeroPad(5, 3), "005"},
        {"%i[w4p0]", vt::fmtIntZeroPad(31, 4), "0031"},
        {"%i[w*p0]", vt::fmtIntZeroPad(25, 5), "00025"},
        {"%i[w*p0]", vt::fmtIntZeroPad(25, 0), "25"},
        {"%i[w*p0]", vt::fmtIntZeroPad(25, -3), "25"}, // a negative width counts as none
        {"%i[w2]", vt::fmtIntBlankPad(3, 2), " 3"},
        {"%i[w5]", vt::fmtIntBlankPad(2024, 5), " 2024"},
        {"%i[w12]", vt::fmtIntBlankPad(1646, 12), "        1646"},
        {"%7i", vt::fmtIntBlankPad(-12, 7), "    -12"},
    });
}

TEST(TextFormat, Hexadecimal) {
    expectRows({
        {"%x", vt::fmtHex(0), "0"},
        {"%x", vt::fmtHex(0xBEEF), "beef"},
        {"%x[w2p0]", vt::fmtHexZeroPad(0x0A, 2), "0a"},
        {"%x[w2p0]", vt::fmtHexZeroPad(0xFF, 2), "ff"},
        {"%x[w8p0]", vt::fmtHexZeroPad(0x1234, 8), "00001234"},
        {"%x[w8p0]", vt::fmtHexZeroPad(0xFFFFFFFFu, 8), "ffffffff"},
        {"%x[w8p0]%x[w8p0]", vt::fmtHexZeroPad(200042, 8) + vt::fmtHexZeroPad(0xA5u, 8), "00030d6a000000a5"},
        {"%x[w4]", vt::fmtHexBlankPad(0x3F, 4), "  3f"},
        {"%x[w4]", vt::fmtHexBlankPad(0x10C4, 4), "10c4"},
    });
}

TEST(TextFormat, FixedPoint) {
    expectRows({
        {"%f", vt::fmtFixed(0.0), "0.000000"},
        {"%f", vt::fmtFixed(1.5), "1.500000"},
        {"%f", vt::fmtFixed(-0.0004), "-0.000400"},
        {"%f[p0]", vt::fmtFixed(0.5, 0), "0"}, // binary value rounded half to even
        {"%f[p0]", vt::fmtFixed(1.5, 0), "2"},
        {"%f[p0]", vt::fmtFixed(123456.789, 0), "123457"},
        {"%f[p1]", vt::fmtFixed(-2.25, 1), "-2.2"},
        {"%f[p2]", vt::fmtFixed(2.675, 2), "2.67"}, // 2.675 is 2.67499999... in binary
        {"%f[p2]", vt::fmtFixed(0.375, 2), "0.38"},
        {"%f[p2]", vt::fmtFixed(1.1, 2), "1.10"},
        {"%f[p2]", vt::fmtFixed(1e21, 2), "1000000000000000000000.00"},
        {"%f[p3]", vt::fmtFixed(-0.0004, 3), "-0.000"},
        {"%.3f", vt::fmtFixed(125.0, 3), "125.000"},
        {"%f", vt::fmtFixed(std::numeric_limits<double>::quiet_NaN()), "nan"},
        {"%f", vt::fmtFixed(-std::numeric_limits<double>::infinity()), "-inf"},
        {"%f[p0w1]", vt::fmtFixedWidth(5.0, 0, 1), "5"},
        {"%f[p0w2]", vt::fmtFixedWidth(5.0, 0, 2), " 5"},
        {"%f[p0w2]", vt::fmtFixedWidth(50.0, 0, 2), "50"},
        {"%f[p0w2]", vt::fmtFixedWidth(99.6, 0, 2), "100"}, // rounding widens the text
        {"%f[p0w3]", vt::fmtFixedWidth(250.0, 0, 3), "250"},
        {"%f[p1w3]", vt::fmtFixedWidth(0.1, 1, 3), "0.1"},
        {"%f[p1w3]", vt::fmtFixedWidth(0.25, 1, 3), "0.2"},
        {"%f[p1w5]", vt::fmtFixedWidth(12.34, 1, 5), " 12.3"},
        {"%7.4f", vt::fmtFixedWidth(-1.23456, 4, 7), "-1.2346"},
        {"%7.4f", vt::fmtFixedWidth(1234.5, 4, 7), "1234.5000"},
        {"%4.2f", vt::fmtFixedWidth(3.14159, 2, 4), "3.14"},
        {"%7.1f", vt::fmtFixedWidth(std::numeric_limits<double>::infinity(), 1, 7), "    inf"},
    });
}

TEST(TextFormat, Scientific) {
    expectRows({
        {"%f[e]", vt::fmtSci(0.001), "1.000000e-003"},
        {"%f[e]", vt::fmtSci(12.3), "1.230000e+001"},
        {"%f[e]", vt::fmtSci(-4.5e-7), "-4.500000e-007"},
        {"%f[e]", vt::fmtSci(0.0), "0.000000e+000"},
        {"%f[e]", vt::fmtSci(1e-300), "1.000000e-300"},
        {"%f[e2]", vt::fmtSci(0.001, 2), "1.000000e-03"},
        {"%f[e2]", vt::fmtSci(2.5e-8, 2), "2.500000e-08"},
        {"%f[e2]", vt::fmtSci(1e100, 2), "1.000000e+100"}, // more exponent digits when needed
        {"%f[e2]", vt::fmtSci(-123456.0, 2), "-1.234560e+05"},
        {"%f[e2w15]", vt::fmtSciWidth(0.001, 2, 15), "   1.000000e-03"},
        {"%f[e2w15]", vt::fmtSciWidth(-0.00125, 2, 15), "  -1.250000e-03"},
        {"%f[e]", vt::fmtSci(std::numeric_limits<double>::quiet_NaN()), "nan"},
    });
}

TEST(TextFormat, BytesAndStrings) {
    EXPECT_EQ(vt::fmtByte(2), std::string(1, '\x02'));
    EXPECT_EQ(vt::fmtByte(3), std::string(1, '\x03'));
    EXPECT_EQ(vt::fmtByte(300), std::string(1, '\x2C')); // "%c<%i": value modulo 256
    EXPECT_EQ(vt::fmtByte(-1), std::string(1, '\xFF'));
    // A register frame as the drivers compose it: "%c00%i60004%i[w4p0]%i[w4p0]%c".
    EXPECT_EQ(vt::fmtByte(2) + "00" + vt::fmtInt(1) + "60004" + vt::fmtIntZeroPad(21, 4) +
                  vt::fmtIntZeroPad(39, 4) + vt::fmtByte(3),
              "\x02"
              "0016000400210039\x03");

    EXPECT_EQ(vt::fmtUntil("trace1.cfg", '.'), "trace1");  // "%s[t46]"
    EXPECT_EQ(vt::fmtUntil("no_dot", '.'), "no_dot");      // no terminator: all of it
    EXPECT_EQ(vt::fmtUntil("SCOPE_01", '_'), "SCOPE");     // "%s[t95]"
    EXPECT_EQ(vt::fmtUntil("ident#rest", '#'), "ident");   // "%s[t35]"
    EXPECT_EQ(vt::fmtUntil("folder/file", '/'), "folder"); // "%s[t47]"
    EXPECT_EQ(vt::fmtUntil("", ','), "");
    EXPECT_EQ(vt::fmtSlice("TCPIP0::192.168.0.10::23::SOCKET", 8, 12), "192.168.0.10"); // "%s[i*w*]"
    EXPECT_EQ(vt::fmtSlice("abc", 1), "bc");
    EXPECT_EQ(vt::fmtSlice("abc", 1, 100), "bc");
    EXPECT_EQ(vt::fmtSlice("abc", 7, 2), ""); // past the end: nothing, no overrun

    // "%s[t-w*q]": exactly n bytes, NULs included; never past the buffer.
    const std::array<std::uint8_t, 6> block{'#', '2', '1', '0', 0x00, 0xB5};
    const auto six = vt::fmtRawBytes(block, 6);
    ASSERT_TRUE(six.has_value());
    EXPECT_EQ(*six, std::string("#210\0\xB5", 6));
    EXPECT_EQ(vt::fmtRawBytes(block, 4), std::optional<std::string>("#210"));
    EXPECT_EQ(vt::fmtRawBytes(block, 7), std::nullopt);
    EXPECT_EQ(vt::fmtRawBytes(std::string_view("ab\0cd", 5), 5),
              std::optional<std::string>(std::string("ab\0cd", 5)));
    EXPECT_EQ(vt::fmtRawBytes(std::string_view("ab"), 3), std::nullopt);
}

TEST(TextFormat, HugeFieldRequestsStayBounded) {
    // Widths and precisions taken from data are clamped rather than trusted.
    EXPECT_LE(vt::fmtIntZeroPad(1, 1 << 30).size(), 4096u);
    EXPECT_LE(vt::fmtFixed(1.0, 1 << 30).size(), 402u);
    EXPECT_EQ(vt::fmtFixed(1.0, -4), "1");
    EXPECT_EQ(vt::fmtFixedWidth(1e300, 1, 7).size(), 303u); // long, but a plain string
}
