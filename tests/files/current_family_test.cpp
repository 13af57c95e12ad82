// The current family's decoders on files built byte by byte; expected values worked out by hand.
#include "files/current_family.h"
#include "files/current_family_tables.h"
#include "files/error_numbers.h"
#include "fixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace vk::files;
using vk::files::test::Bytes;
using vk::files::test::Header;

namespace {
// 20-bit codes: 1310.72 x 25 = 32768 codes per division.
constexpr std::uint32_t kZero = 0x80000;
constexpr std::uint32_t kPlus25 = 0x88000;  // +25.0
constexpr std::uint32_t kMinus50 = 0x70000; // -50.0
constexpr std::uint32_t kMarker = 0x80000000u;
constexpr std::uint32_t kBottom = 0x00000; // -400.0, below -128: invalid

const DoubleSamples& doubles(const DecodeResult& r) {
    return std::get<DoubleSamples>(r.trace.samples);
}

std::vector<std::uint32_t> words(std::size_t n, std::vector<std::uint32_t> first) {
    first.resize(n, kZero);
    return first;
}
} // namespace

TEST(ScpiTraceFile, ShortRecordFieldsAndSamples) {
    Header h;
    h.timeBase = 18; // 1 ms
    h.factor = 2.0f; // x 1 V = 2 V per division
    h.offset = 44;   // two divisions at 22 units per division
    h.coupling = 1;
    h.bandwidth = 2;
    h.unit = "V";
    const auto file = test::scpiFile(h, words(2500, {kMinus50, kPlus25, 0x000FFFFF, 0xFFF80000}));
    ASSERT_EQ(file.size(), 10034u);

    const auto r = dvDRL9676_TransformData(file);
    ASSERT_TRUE(r.ok());
    const auto& d = r.trace.descriptor;
    EXPECT_EQ(d.pointCount, 2500);
    EXPECT_DOUBLE_EQ(d.secondsPerDivision, 1e-3);
    EXPECT_DOUBLE_EQ(d.secondsPerPoint, 1e-3 / 250);
    EXPECT_DOUBLE_EQ(d.unitsPerDivision, 2.0);
    EXPECT_DOUBLE_EQ(d.gain, 0.08);
    EXPECT_EQ(d.position, 175);
    EXPECT_DOUBLE_EQ(d.offset, 4.0);
    EXPECT_EQ(d.kindFlag, 888);
    EXPECT_EQ(d.coupling, 1);
    EXPECT_EQ(d.bandwidthLimit, 2);
    EXPECT_EQ(d.unit, "V");
    EXPECT_EQ(d.channel, 0);
    EXPECT_EQ(d.plotHandle, 0);

    const auto& s = doubles(r);
    ASSERT_EQ(s.size(), 2500u);
    EXPECT_DOUBLE_EQ(s[0], -50.0);
    EXPECT_DOUBLE_EQ(s[1], 25.0);
    EXPECT_DOUBLE_EQ(s[2], 524287 / 1310.72);
    EXPECT_DOUBLE_EQ(s[3], 0.0); // upper twelve bits ignored
    EXPECT_DOUBLE_EQ(s[2499], 0.0);
}

TEST(ScpiTraceFile, LongRecordsOf32And16BitWords) {
    Header h;
    h.timeBase = 21; // 10 ms
    const auto r32 = dvDRL9676_TransformData(test::scpiFile(h, words(50000, {kPlus25})));
    ASSERT_TRUE(r32.ok());
    EXPECT_EQ(r32.trace.descriptor.pointCount, 50000);
    EXPECT_DOUBLE_EQ(r32.trace.descriptor.secondsPerPoint, 10 * 1e-2 / 50000);
    EXPECT_DOUBLE_EQ(doubles(r32)[0], 25.0);

    // 12-bit codes: ((word & 0xFFF) - 2048) / 2.56, the upper four bits ignored.
    const auto file = test::scpiFile12(h, {0x0800, 0xF800, 0x0FFF, 0x0000, 0x0A00});
    ASSERT_EQ(file.size(), 100034u);
    const auto r16 = dvDRL9676_TransformData(file);
    ASSERT_TRUE(r16.ok());
    EXPECT_EQ(r16.trace.descriptor.pointCount, 50000);
    const auto& s = doubles(r16);
    EXPECT_DOUBLE_EQ(s[0], 0.0);
    EXPECT_DOUBLE_EQ(s[1], 0.0);
    EXPECT_DOUBLE_EQ(s[2], 2047 / 2.56);
    EXPECT_DOUBLE_EQ(s[3], 2047 / 2.56); // -800 is invalid: repeats the sample before
    EXPECT_DOUBLE_EQ(s[4], 200.0);
}

TEST(ScpiTraceFile, TimeBaseVariantsByFlagsAndSize) {
    struct Case {
        std::uint8_t flags;
        std::uint8_t index;
        bool words16;
        double expected;
    };
    const Case cases[] = {
        {0x20, 11, false, 4e-6},   {0x20, 4, false, 2.5e-8},  {0x20, 10, false, 2e-6},
        {0x40, 10, false, 2.5e-6}, {0x40, 6, false, 1.25e-7}, {0x40, 13, false, 2e-5},
        {0x80, 13, false, 2.5e-5}, {0x80, 7, false, 2.5e-7},  {0x60, 10, false, 2e-6},
        {0x40, 10, true, 2e-6},    {0x80, 13, true, 2e-5},    {0x20, 11, true, 4e-6},
        {0x00, 0, false, 1e-9},    {0x00, 34, false, 200},    {0x1F, 4, false, 2e-8},
    };
    for (const auto& c : cases) {
        Header h;
        h.flags = c.flags;
        h.timeBase = c.index;
        const auto file = c.words16 ? test::scpiFile12(h, {}) : test::scpiFile(h, words(2500, {}));
        const auto r = dvDRL9676_TransformData(file);
        ASSERT_TRUE(r.ok());
        EXPECT_DOUBLE_EQ(r.trace.descriptor.secondsPerDivision, c.expected)
            << "flags " << int(c.flags) << " index " << int(c.index) << " 16-bit " << c.words16;
    }
}

TEST(ScpiTraceFile, MarkersAndInvalidSamples) {
    Header slow;
    slow.timeBase = 23; // 0.05 s: a marker means no sample, shown as 0
    auto r =
        dvDRL9676_TransformData(test::scpiFile(slow, words(2500, {kPlus25, kMarker, kMarker, kMinus50})));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ((std::vector<double>(doubles(r).begin(), doubles(r).begin() + 4)),
              (std::vector<double>{25, 0, 0, -50}));

    Header fast;
    fast.timeBase = 22; // 0.02 s: the marker decodes to -400 and is repaired
    r = dvDRL9676_TransformData(
        test::scpiFile(fast, words(2500, {kMarker, kBottom, kPlus25, kMarker, kMinus50})));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ((std::vector<double>(doubles(r).begin(), doubles(r).begin() + 5)),
              (std::vector<double>{25, 25, 25, 25, -50}));

    // A valid first sample stays; a file with no valid sample keeps -400 throughout.
    r = dvDRL9676_TransformData(test::scpiFile(fast, words(2500, {kMinus50, kBottom})));
    EXPECT_DOUBLE_EQ(doubles(r)[0], -50);
    EXPECT_DOUBLE_EQ(doubles(r)[1], -50);
    r = dvDRL9676_TransformData(test::scpiFile(fast, std::vector<std::uint32_t>(2500, kMarker)));
    EXPECT_DOUBLE_EQ(doubles(r)[0], -400);
    EXPECT_DOUBLE_EQ(doubles(r)[2499], -400);
}

TEST(ScpiTraceFile, RepairRunsAcrossLongStretchesOfInvalidSamples) {
    // The first valid sample lies far into the file; runs of invalid samples span thousands of
    // words, in both word sizes.
    Header fast;
    fast.timeBase = 22;
    std::vector<std::uint32_t> w(50000, kBottom);
    w[4999] = kPlus25;
    w[7000] = kMinus50;
    auto r = dvDRL9676_TransformData(test::scpiFile(fast, w));
    ASSERT_TRUE(r.ok());
    for (std::size_t i : {0u, 1u, 2047u, 2048u, 4998u, 4999u, 6999u})
        EXPECT_EQ(doubles(r)[i], 25) << i;
    for (std::size_t i : {7000u, 7001u, 49999u})
        EXPECT_EQ(doubles(r)[i], -50) << i;

    // 12-bit codes: 0x0000 is -800 (invalid), 0x0840 is +25.
    std::vector<std::uint16_t> w16(6000, 0x0000);
    w16[5000] = 0x0840;
    r = dvDRL9676_TransformData(test::scpiFile12(fast, w16, 0x0000));
    ASSERT_TRUE(r.ok());
    for (std::size_t i : {0u, 4095u, 4096u, 5000u, 5001u, 49999u})
        EXPECT_EQ(doubles(r)[i], 25) << i;
}

// Invalid samples after stretches of valid ones, at the start of a chunk of the decoder and just
// below -128 (valid codes are at least 0x80000 - 167772, -127.9998; 12-bit ones 2048 - 327).
TEST(ScpiTraceFile, InvalidSamplesAmongValidOnesTakeThePreviousValue) {
    Header fast;
    fast.timeBase = 22;
    std::vector<std::uint32_t> w(50000);
    for (std::size_t i = 0; i < w.size(); ++i)
        w[i] = kZero + static_cast<std::uint32_t>(i % 1000) * 64;
    w[2047] = kMinus50;
    w[2048] = kBottom;
    w[2049] = kMarker;
    w[10000] = kZero - 167772;
    w[10001] = kZero - 167773;
    w[49999] = kBottom;
    auto r = dvDRL9676_TransformData(test::scpiFile(fast, w));
    ASSERT_TRUE(r.ok());
    const auto& s = doubles(r);
    EXPECT_EQ(s[2046], 46 * 64 / 1310.72);
    for (std::size_t i : {2047u, 2048u, 2049u})
        EXPECT_EQ(s[i], -50) << i;
    EXPECT_EQ(s[2050], 50 * 64 / 1310.72);
    EXPECT_EQ(s[10000], -167772 / 1310.72);
    EXPECT_EQ(s[10001], -167772 / 1310.72);
    EXPECT_EQ(s[49999], 998 * 64 / 1310.72);

    std::vector<std::uint16_t> w16(50000, 0x0840);
    w16[4096] = 2048 - 328;
    w16[4097] = 2048 - 327;
    r = dvDRL9676_TransformData(test::scpiFile12(fast, w16, 0x0000));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(doubles(r)[4096], 25);
    EXPECT_EQ(doubles(r)[4097], -327 / 2.56);
}

TEST(ScpiTraceFile, RefusesTruncatedAndCorruptedFiles) {
    Header h;
    const auto good = test::scpiFile(h, words(2500, {}));
    auto expect7 = [](const Bytes& f, const char* what) {
        const auto r = dvDRL9676_TransformData(f);
        EXPECT_EQ(r.error, err::InvalidFormat) << what;
        EXPECT_EQ(sampleCount(r.trace.samples), 0u) << what;
    };
    expect7(Bytes(good.begin(), good.begin() + 33), "shorter than the header");
    expect7(Bytes(good.begin(), good.begin() + 34), "no sample");
    expect7(Bytes(good.begin(), good.begin() + 37), "no whole sample");

    auto bad = good;
    bad[3] = 35;
    expect7(bad, "time-base index past the table");
    bad = good;
    bad[23] = 16;
    expect7(bad, "range index past the table");

    h.offset = std::numeric_limits<double>::quiet_NaN();
    expect7(test::scpiFile(h, words(2500, {})), "offset not a number");
    h.offset = 1e300;
    expect7(test::scpiFile(h, words(2500, {})), "offset beyond any position");

    // 100000 points still fit the buffer, 100001 do not.
    Header ok;
    EXPECT_EQ(dvDRL9676_TransformData(test::scpiFile(ok, words(100000, {}))).trace.descriptor.pointCount,
              100000);
    expect7(test::scpiFile(ok, words(100001, {})), "more samples than the buffer holds");
}

TEST(ScpiTraceFile, UnitStaysInsideItsField) {
    Header h;
    h.unit = "ABCD"; // no terminating zero inside the four bytes
    const auto r = dvDRL9676_TransformData(test::scpiFile(h, words(2500, {0x41414141})));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.trace.descriptor.unit, "ABCD");
}

TEST(HandheldTraceFile, FieldsAndSamples) {
    Header h;
    h.timeBase = 7;  // replaced: 2.5e-7
    h.factor = 0.5f; // x 2 V = 1 V per division
    h.range = 9;
    h.offset = -48; // minus two divisions at 24 units per division
    h.coupling = 2;
    h.bandwidth = 3;
    h.unit = "A";
    const auto file = test::handheldFile(h, {kBottom, kPlus25, kMarker, kMinus50});
    ASSERT_EQ(file.size(), 10036u);
    const auto r = dvQuillaven_TransformData(file);
    ASSERT_TRUE(r.ok());
    const auto& d = r.trace.descriptor;
    EXPECT_EQ(d.pointCount, 2500);
    EXPECT_DOUBLE_EQ(d.secondsPerDivision, 2.5e-7);
    EXPECT_DOUBLE_EQ(d.secondsPerPoint, 1e-9);
    EXPECT_DOUBLE_EQ(d.unitsPerDivision, 1.0);
    EXPECT_DOUBLE_EQ(d.gain, 0.04);
    EXPECT_EQ(d.position, 75);
    EXPECT_DOUBLE_EQ(d.offset, -2.0);
    EXPECT_EQ(d.coupling, 2);
    EXPECT_EQ(d.bandwidthLimit, 3);
    EXPECT_EQ(d.unit, "A");
    EXPECT_EQ(d.kindFlag, 888);
    EXPECT_EQ((std::vector<double>(doubles(r).begin(), doubles(r).begin() + 4)),
              (std::vector<double>{25, 25, 25, -50}));

    // The other replaced entries of the handheld set, and one that is not replaced.
    for (auto [index, expected] :
         {std::pair{4, 2.5e-8}, {6, 1.25e-7}, {10, 2.5e-6}, {11, 5e-6}, {13, 2e-5}}) {
        h.timeBase = static_cast<std::uint8_t>(index);
        EXPECT_DOUBLE_EQ(
            dvQuillaven_TransformData(test::handheldFile(h, {})).trace.descriptor.secondsPerDivision,
            expected);
    }
    h.timeBase = 40;
    EXPECT_EQ(dvQuillaven_TransformData(test::handheldFile(h, {})).error, err::InvalidFormat);
    EXPECT_EQ(dvQuillaven_TransformData(Bytes(file.begin(), file.begin() + 35)).error, err::InvalidFormat);
}

namespace {
Bytes twoChannelFile(const std::string& comment = "bench run 3") {
    Header ch2;
    ch2.timeBase = 23; // replaced: 0.04
    ch2.factor = 1.0f;
    ch2.range = 10;   // 5 V
    ch2.offset = 250; // two divisions at 125 units per division
    ch2.coupling = 0;
    ch2.bandwidth = 1;
    ch2.unit = "Volt";
    Header ch4 = ch2;
    ch4.timeBase = 11; // replaced: 4e-6
    ch4.range = 5;     // 0.1 V
    ch4.offset = -125;
    ch4.coupling = 2;
    ch4.unit = "mA_long_unit_text";
    return test::multiFile(
        comment, 0b1010,
        {test::channelRecord(ch2, {kPlus25, kMarker}), test::channelRecord(ch4, {kMinus50})});
}
} // namespace

TEST(MultiChannelTraceFile, ChoiceListsPresentChannels) {
    const auto file = twoChannelFile();
    ASSERT_EQ(file.size(), 130u + 2 * 400064u);
    int memo = 0;
    std::vector<ChannelChoiceItem> offered;
    const auto r = dvKT2xxx_TransformData(file, memo, [&](const std::vector<ChannelChoiceItem>& items) {
        offered = items;
        return 1;
    });
    EXPECT_EQ(offered, (std::vector<ChannelChoiceItem>{{"CH2", 0}, {"CH4", 1}}));
    ASSERT_TRUE(r.ok());
    const auto& d = r.trace.descriptor;
    EXPECT_EQ(d.channel, 1);
    EXPECT_EQ(d.pointCount, 100000);
    EXPECT_DOUBLE_EQ(d.secondsPerDivision, 4e-6);
    EXPECT_DOUBLE_EQ(d.secondsPerPoint, 4e-10);
    EXPECT_DOUBLE_EQ(d.unitsPerDivision, 0.1);
    EXPECT_EQ(d.position, 100);
    EXPECT_DOUBLE_EQ(d.offset, -0.1);
    EXPECT_EQ(d.coupling, 2);
    EXPECT_EQ(d.bandwidthLimit, 1);
    EXPECT_EQ(d.unit, "mA_long_u"); // nine characters at most
    EXPECT_EQ(d.comment, "bench run 3");
    EXPECT_DOUBLE_EQ(doubles(r)[0], -50);
    EXPECT_DOUBLE_EQ(doubles(r)[1], 0);

    const auto first = dvKT2xxx_TransformData(file, memo, [](const auto&) { return 0; });
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.trace.descriptor.channel, 0);
    EXPECT_DOUBLE_EQ(first.trace.descriptor.secondsPerDivision, 0.04);
    EXPECT_EQ(first.trace.descriptor.position, 175);
    EXPECT_DOUBLE_EQ(first.trace.descriptor.offset, 10.0);
    EXPECT_EQ(first.trace.descriptor.unit, "Volt");
    EXPECT_DOUBLE_EQ(doubles(first)[1], 0.0); // marker at 0.04 s per division
}

TEST(MultiChannelTraceFile, MemoChannelPicksTheRecordAndIsCleared) {
    const auto file = twoChannelFile();
    int memo = 4;
    bool asked = false;
    const auto r = dvKT2xxx_TransformData(file, memo, [&](const auto&) {
        asked = true;
        return 0;
    });
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(asked);
    EXPECT_EQ(r.trace.descriptor.channel, 1);
    EXPECT_EQ(memo, 0);

    memo = 2;
    EXPECT_EQ(dvKT2xxx_TransformData(file, memo, {}).trace.descriptor.channel, 0);
    EXPECT_EQ(memo, 0);

    // A file that does not hold the channel it was fetched for, or a stale value out of range.
    for (int stale : {1, 3, 5, -1}) {
        memo = stale;
        EXPECT_EQ(dvKT2xxx_TransformData(file, memo, {}).error, err::InvalidFormat) << stale;
        EXPECT_EQ(memo, 0);
    }
}

TEST(MultiChannelTraceFile, EmptyMaskTruncatedRecordsAndBadChoice) {
    int memo = 3;
    const auto empty = test::multiFile("x", 0, {});
    EXPECT_EQ(dvKT2xxx_TransformData(empty, memo, {}).error, err::EmptyFile);
    EXPECT_EQ(memo, 0);
    // Upper bits of the mask do not count as channels.
    EXPECT_EQ(dvKT2xxx_TransformData(test::multiFile("x", 0xFFF0, {}), memo, {}).error, err::EmptyFile);

    memo = 2;
    EXPECT_EQ(dvKT2xxx_TransformData(Bytes(empty.begin(), empty.begin() + 129), memo, {}).error,
              err::InvalidFormat);
    EXPECT_EQ(memo, 0);

    // Two channels announced, one record present: the second is refused, the first still reads.
    Header h;
    const auto oneRecord = test::multiFile("x", 0b0011, {test::channelRecord(h, {})});
    memo = 2;
    EXPECT_EQ(dvKT2xxx_TransformData(oneRecord, memo, {}).error, err::InvalidFormat);
    memo = 1;
    EXPECT_TRUE(dvKT2xxx_TransformData(oneRecord, memo, {}).ok());
    const Bytes cut(oneRecord.begin(), oneRecord.end() - 1);
    EXPECT_EQ(dvKT2xxx_TransformData(cut, memo, {}).error, err::InvalidFormat);

    const auto file = twoChannelFile();
    EXPECT_EQ(dvKT2xxx_TransformData(file, memo, [](const auto&) { return 2; }).error, err::InvalidFormat);
    EXPECT_EQ(dvKT2xxx_TransformData(file, memo, [](const auto&) { return -1; }).error, err::InvalidFormat);

    Header badRange;
    badRange.range = 200;
    EXPECT_EQ(
        dvKT2xxx_TransformData(test::multiFile("x", 1, {test::channelRecord(badRange, {})}), memo, {}).error,
        err::InvalidFormat);
}

TEST(MultiChannelTraceFile, CommentStartingWithFullStopIsEmpty) {
    int memo = 2;
    EXPECT_EQ(dvKT2xxx_TransformData(twoChannelFile(".hidden text"), memo, {}).trace.descriptor.comment, "");
    memo = 2;
    const std::string longComment(64, 'c'); // no terminating zero in the field
    EXPECT_EQ(dvKT2xxx_TransformData(twoChannelFile(longComment), memo, {}).trace.descriptor.comment,
              std::string(63, 'c'));
}

TEST(CurrentFamily, KindAndSizeChooseTheDecoderAndMemoChannelIsCleared) {
    Header h;
    h.offset = 22;
    int memo = 3;
    const auto hand = test::handheldFile(h, {});
    auto r = decodeCurrentFamily(hand, 2, memo, {});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.trace.descriptor.position, 125 + 25 * 22 / 24); // 24 units per division
    EXPECT_EQ(memo, 0);

    memo = 3;
    r = decodeCurrentFamily(test::scpiFile(h, words(2500, {})), 1, memo, {});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.trace.descriptor.position, 150); // 22 units per division
    EXPECT_EQ(memo, 0);

    memo = 4;
    r = decodeCurrentFamily(twoChannelFile(), 3, memo, {});
    EXPECT_EQ(r.trace.descriptor.channel, 1);
    EXPECT_EQ(memo, 0);
}

TEST(CurrentFamilyTables, TimeBaseAndRangeEntries) {
    using namespace vk::files::current;
    EXPECT_DOUBLE_EQ(*timeBase(0, TimeBaseVariant::Plain), 1e-9);
    EXPECT_DOUBLE_EQ(*timeBase(3, TimeBaseVariant::Plain), 1e-8);
    EXPECT_DOUBLE_EQ(*timeBase(33, TimeBaseVariant::Plain), 100);
    EXPECT_DOUBLE_EQ(*timeBase(23, TimeBaseVariant::MultiChannel), 0.04);
    EXPECT_DOUBLE_EQ(*timeBase(23, TimeBaseVariant::Plain), 0.05);
    EXPECT_EQ(timeBase(35, TimeBaseVariant::Plain), std::nullopt);
    EXPECT_EQ(timeBase(-1, TimeBaseVariant::Plain), std::nullopt);
    EXPECT_DOUBLE_EQ(*range(0), 0.0025);
    EXPECT_DOUBLE_EQ(*range(15), 200);
    EXPECT_EQ(range(16), std::nullopt);
    // Each entry is 1, 2 or 5 times a power of ten, rising.
    for (std::size_t i = 1; i < kTimeBaseTable.size(); ++i)
        EXPECT_GT(kTimeBaseTable[i], kTimeBaseTable[i - 1]);
}

// Every 20-bit and 12-bit code gives exactly the double of the division by the codes per raw unit,
// as the instruments' own software computes it (the divisors kept out of the compiler's reach).
TEST(CurrentFamilyTables, EveryCodeDecodesToTheQuotient) {
    using namespace vk::files::current;
    volatile double codesPerRaw20 = 1310.72;
    volatile double codesPerRaw12 = 2.56;
    const double d20 = codesPerRaw20;
    const double d12 = codesPerRaw12;
    int mismatches = 0;
    for (std::uint32_t code = 0; code < 0x100000u; ++code)
        if (decode20(0xFFF00000u | code) != (static_cast<double>(code) - 0x80000) / d20) ++mismatches;
    for (std::uint32_t code = 0; code < 0x1000u; ++code)
        if (decode12(static_cast<std::uint16_t>(0xF000u | code)) != (static_cast<double>(code) - 2048) / d12)
            ++mismatches;
    EXPECT_EQ(mismatches, 0);
}
