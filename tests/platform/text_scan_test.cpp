// Scanning helpers: the reads the drivers and file readers make, and their failures.
#include "platform/text/scan.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using vk::text::TextScanner;

namespace {

// One read from the start of each source: the value, and where the scanner stands afterwards.
template <class T> struct ReadCase {
    const char* source;
    std::optional<T> value;
    std::size_t endsAt;
};

template <class T, class Read> void expectReads(const std::vector<ReadCase<T>>& cases, Read read) {
    for (const auto& c : cases) {
        TextScanner sc(c.source);
        EXPECT_EQ(read(sc), c.value) << c.source;
        EXPECT_EQ(sc.position(), c.endsAt) << c.source; // a failure leaves the position alone
    }
}

} // namespace

TEST(TextScan, Integers) {
    expectReads<long long>(
        {
            {"42", 42, 2},
            {"  -17,", -17, 5},
            {"+8 rest", 8, 2},
            {"\r\n 9", 9, 4},
            {"007", 7, 3},
            {"9223372036854775807", 9223372036854775807LL, 19},
            {"-9223372036854775808", std::numeric_limits<long long>::min(), 20},
            {"9223372036854775808", std::nullopt, 0}, // does not fit
            {"abc", std::nullopt, 0},
            {"-", std::nullopt, 0},
            {"", std::nullopt, 0},
            {"  ", std::nullopt, 0},
        },
        [](TextScanner& sc) { return sc.readInt(); });
}

TEST(TextScan, Doubles) {
    expectReads<double>(
        {
            {"1.5", 1.5, 3},
            {" -2.5e-3 OFFSET", -2.5e-3, 8},
            {"+4E2", 400.0, 4},
            {".5", 0.5, 2},
            {"5.", 5.0, 2},
            {"7e", 7.0, 1}, // an 'e' without digits is left in the source
            {"7e+x", 7.0, 1},
            {"1,25", 1.0, 1}, // a comma is not a decimal separator
            {"1.2.3", 1.2, 3},
            {"3.999999999999999999999", 4.0, 23},
            {"1e999", std::nullopt, 0}, // out of range
            {"nan", std::nullopt, 0},
            {"inf", std::nullopt, 0},
            {".", std::nullopt, 0},
            {"-e5", std::nullopt, 0},
        },
        [](TextScanner& sc) { return sc.readDouble(); });
}

TEST(TextScan, HexBytesAndCharacters) {
    // "%s[w2]>%x": the two characters after the first two of a reply.
    EXPECT_EQ(TextScanner("##8Fzz", 2, 2).readHex(), 0x8Fu);
    EXPECT_EQ(TextScanner("##", 2, 2).readHex(), std::nullopt);
    EXPECT_EQ(TextScanner("ff").readHex(), 0xFFu);
    EXPECT_EQ(TextScanner("g1").readHex(), std::nullopt);

    // "%d[b1]": the *ESR? reply into one byte; "%s[w3]>%d[b1]": three-digit samples.
    EXPECT_EQ(TextScanner("48\n").readIntByte(), 48);
    EXPECT_EQ(TextScanner("255").readIntByte(), 255);
    EXPECT_EQ(TextScanner("300").readIntByte(), 44); // the low eight bits
    EXPECT_EQ(TextScanner("128064", 3, 3).readIntByte(), 64);
    EXPECT_EQ(TextScanner("x").readIntByte(), std::nullopt);

    TextScanner sc("A b");
    EXPECT_EQ(sc.readChar(), 'A');
    EXPECT_EQ(sc.readChar(), ' '); // "%c" takes blanks too
    EXPECT_EQ(sc.readChar(), 'b');
    EXPECT_EQ(sc.readChar(), std::nullopt);
}

TEST(TextScan, WidthAndOffsetLimitTheSource) {
    // "%s[w1]>%i" then "%s[w*]>%i": the digit count of a block header, then the length.
    const std::string header = "#41234payload";
    const auto n = TextScanner(header, 1, 1).readInt();
    ASSERT_EQ(n, 4);
    EXPECT_EQ(TextScanner(header, 2, static_cast<std::size_t>(*n)).readInt(), 1234);
    EXPECT_EQ(TextScanner(header, 2, 2).readInt(), 12);
    EXPECT_EQ(TextScanner(header, 100, 2).readInt(), std::nullopt); // offset past the end
    EXPECT_TRUE(TextScanner(header, 100).atEnd());
    EXPECT_EQ(TextScanner(header, 10).rest(), "oad");
}

TEST(TextScan, StringsAndTerminators) {
    // "%s>%s[t44]%s[dw1]%s[t44]%s[dt#]%d%s[dt#]%d%c"
    TextScanner sc("MAKER,SCOPE 5396,V12.07B,x");
    EXPECT_EQ(sc.readUntil(','), "MAKER");
    EXPECT_TRUE(sc.skip(1));
    EXPECT_EQ(sc.readUntil(','), "SCOPE 5396");
    EXPECT_TRUE(sc.skipToDigit());
    EXPECT_EQ(sc.readInt(), 12);
    EXPECT_TRUE(sc.skipToDigit());
    EXPECT_EQ(sc.readInt(), 7);
    EXPECT_EQ(sc.readChar(), 'B');

    // "%s[dt#]%i.%i": the first pair major.minor.
    TextScanner v("FW-V2.05 build");
    EXPECT_TRUE(v.skipToDigit());
    EXPECT_EQ(v.readInt(), 2);
    EXPECT_TRUE(v.literal("."));
    EXPECT_EQ(v.readInt(), 5);
    EXPECT_FALSE(v.skipToDigit()); // no digit left: nothing discarded
    EXPECT_EQ(v.rest(), " build");

    // "%i%f%f%s[t10]": the rest of a line, its leading blank skipped, the line feed left.
    TextScanner line("3 1.5 -2 some text here\nnext");
    EXPECT_EQ(line.readInt(), 3);
    EXPECT_EQ(line.readDouble(), 1.5);
    EXPECT_EQ(line.readDouble(), -2.0);
    EXPECT_EQ(line.readUntil('\n'), "some text here");
    EXPECT_TRUE(line.literal("\n"));
    EXPECT_EQ(line.readUntil('\n'), "next"); // no terminator: to the end
    EXPECT_EQ(line.readUntil('\n'), std::nullopt);

    TextScanner empty("\nX"); // an empty line is an empty text, not the next line
    EXPECT_EQ(empty.readUntil('\n'), "");
    EXPECT_EQ(empty.position(), 0u);

    // "%s" target: one word.
    TextScanner w("  mV\tV");
    EXPECT_EQ(w.readWord(), "mV");
    EXPECT_EQ(w.readWord(), "V");
    EXPECT_EQ(w.readWord(), std::nullopt);

    // "%s[w*d]" skips exactly n bytes or fails without moving.
    TextScanner d("12345");
    EXPECT_FALSE(d.skip(6));
    EXPECT_EQ(d.position(), 0u);
    EXPECT_TRUE(d.skip(5));
    EXPECT_TRUE(d.atEnd());
}

TEST(TextScan, HeaderWithLiterals) {
    // "DIM=X( TYPE IMPL SCALE %f[e] SIZE %i)" from the first "DIM=X".
    const std::string text = "(ADIF ... DIM=X( TYPE IMPL SCALE 2.000000e-006 SIZE 2500) DIM=Y";
    TextScanner sc(text, text.find("DIM=X"));
    ASSERT_TRUE(sc.literal("DIM=X( TYPE IMPL SCALE "));
    EXPECT_EQ(sc.readDouble(), 2e-6);
    ASSERT_TRUE(sc.literal(" SIZE "));
    EXPECT_EQ(sc.readInt(), 2500);
    EXPECT_TRUE(sc.literal(")"));
    EXPECT_FALSE(sc.literal(" DIM=Z"));
    EXPECT_TRUE(sc.literal(" DIM=Y"));

    // "%*i[i*b1uz]>%*f": bytes as unsigned samples.
    const std::string raw("#3\x00\x7F\x80\xFF", 6);
    TextScanner samples(raw, 2);
    const auto got = samples.readUnsignedBytes(4);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, (std::vector<double>{0, 127, 128, 255}));
    EXPECT_EQ(TextScanner(raw, 2).readUnsignedBytes(5), std::nullopt);
}
