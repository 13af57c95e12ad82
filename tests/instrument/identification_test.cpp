// Identification from the reply text: family, model, band, mask, version, flags, and the
// volts/times tables it leaves.
#include "instrument/identification.h"
#include "instrument/instrument_globals.h"
#include "instrument/model_band.h"
#include "instrument_fixture.h"

#include <gtest/gtest.h>

using namespace vk::instrument;

namespace {

struct IdentificationCase {
    const char* text;
    int family;
    std::int32_t model;
    int band;
    std::int32_t mask;
    double version;
    bool quillaven, pavona, upper, middle, colourVariant;
    TimeBasePatch patch;
};

// Models are the numbers of the model table (model_band.h): 802 is the 805, 2672 the DRL9676,
// 4362 the 7366, 6632 the 4636, 7932 the 2936.
const IdentificationCase kCases[] = {
    // DRL9676 designation, a comma and version 1.12: band 3, mask 3, not middle generation.
    {"DRL2672,V1.12,SN1", 'M', 2672, 3, 3, 1.12, false, false, false, false, false, TimeBasePatch::None},
    // Version 2.5 reads as 2.05.
    {"DRL2672,V2.5", 'M', 2672, 3, 3, 2.05, false, false, false, false, false, TimeBasePatch::None},
    // Band 3 above version 3.0: middle generation, patch A.
    {"DRL2972,V3.10", 'M', 2972, 3, 3, 3.10, false, false, false, true, false, TimeBasePatch::A},
    // Band 1: 3.0 exactly is not above 3.0; the firmware date gives 1.0.
    {"KT0802 ,V3.0", 'M', 802, 1, 3, 3.0, false, false, false, false, false, TimeBasePatch::None},
    {"KT0802 C,22/07/04", 'M', 802, 1, 3, 1.0, false, false, false, false, true, TimeBasePatch::None},
    // Band 2 is always middle generation; four channels give mask 15.
    {"DRL1504,V1.0", 'M', 1504, 2, 15, 1.0, false, false, false, true, false, TimeBasePatch::A},
    // Band 4: patch B.
    {"drl3502,v1.3", 'M', 3502, 4, 3, 1.03, false, false, false, false, false, TimeBasePatch::B},
    // Quillaven handhelds: band 5, and the reported 266 and 216 become 7366 and 7316.
    {"KT4362 C,V2.01", 'M', 4362, 5, 3, 2.01, true, false, false, false, true, TimeBasePatch::B},
    {"KT0262,V1.05", 'M', 4362, 5, 3, 1.05, true, false, false, false, false, TimeBasePatch::B},
    {"KT0212,V1.05", 'M', 4312, 5, 3, 1.05, true, false, false, false, false, TimeBasePatch::B},
    // Band 6 and 7 below four channels: mask 9. "2581683" is the 4636; above 4.0 the upper line.
    {"DRL5502,V2.10", 'M', 5502, 6, 9, 2.10, false, false, false, false, false, TimeBasePatch::B},
    {"2581683 ,V4.20", 'M', 6632, 7, 9, 4.20, false, false, true, false, false, TimeBasePatch::C},
    {"2581683 ,V4.00", 'M', 6632, 7, 9, 4.0, false, false, false, false, false, TimeBasePatch::B},
    {"DRL6634,V1.0", 'M', 6634, 7, 15, 1.0, false, false, false, false, false, TimeBasePatch::B},
    {"PLX7932,V1.20", 'M', 7932, 8, 9, 1.20, false, true, false, false, false, TimeBasePatch::D},
    // "2587619" is the 2936: Pavona IV, patch D, never the colour variant even with "C,".
    {"2587619 C,V1.12", 'M', 7932, 8, 9, 1.12, false, true, false, false, false, TimeBasePatch::D},
    // Older families: the letter after the second number past the first two fields...
    {"KORVAL,SCOPE,OX 12 34G,V1", 'G', 0, 0, 0, 0, false, false, false, false, false, TimeBasePatch::None},
    {"KORVAL,KT6333,9 8a", 'a', 0, 0, 0, 0, false, false, false, false, false, TimeBasePatch::None},
    // ...else the first number of the text.
    {"KT5363 REV 2, 7, 1", 'A', 0, 0, 0, 0, false, false, false, false, false, TimeBasePatch::None},
    {"OX5064", 'F', 0, 0, 0, 0, false, false, false, false, false, TimeBasePatch::None},
    // Not recognised.
    {"HELLO,WORLD,1 2!", -1, 0, 0, 0, 0, false, false, false, false, false, TimeBasePatch::None},
    {"", -1, 0, 0, 0, 0, false, false, false, false, false, TimeBasePatch::None},
};

} // namespace

TEST(Identify, TableOfReplies) {
    for (const auto& c : kCases) {
        const Identification id = identify(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(id.family, c.family);
        if (c.family != 'M') continue;
        EXPECT_EQ(id.modelNumber, c.model);
        EXPECT_EQ(id.band, c.band);
        EXPECT_EQ(id.channelCount, c.model % 10);
        EXPECT_EQ(id.channelMask, c.mask);
        EXPECT_NEAR(id.firmwareVersion, c.version, 1e-9);
        EXPECT_EQ(id.quillaven, c.quillaven);
        EXPECT_EQ(id.pavonaIV, c.pavona);
        EXPECT_EQ(id.upperLine, c.upper);
        EXPECT_EQ(id.middleGeneration, c.middle);
        EXPECT_EQ(id.colourVariant, c.colourVariant);
        EXPECT_EQ(id.patch, c.patch);
    }
}

TEST(ModelTable, NamedModelsSitInTheirBandsWithTwoChannels) {
    struct Named {
        std::int32_t number;
        int band;
    };
    for (const auto& [number, band] :
         {Named{model::k805, 1}, Named{model::k266, 1}, Named{model::k216, 1}, Named{model::k9676, 3},
          Named{model::k9976, 3}, Named{model::k7366, 5}, Named{model::k7316, 5}, Named{model::k4636, 7},
          Named{model::k2936, 8}}) {
        EXPECT_EQ(ModelBand::of(number), band) << number;
        EXPECT_EQ(number % 10, 2) << number;
    }
    EXPECT_LT(ModelBand::kDrlBound, model::k9676);
    EXPECT_GT(ModelBand::kNoiseFilterThreshold, model::k9976);
    EXPECT_EQ(ModelBand::of(ModelBand::kNoiseFilterThreshold), 3);
    EXPECT_TRUE(ModelBand::inDrlSubBand(model::k9676));
    EXPECT_FALSE(ModelBand::inDrlSubBand(2102));
    EXPECT_EQ(ModelBand::of(999), 1);
    EXPECT_EQ(ModelBand::of(1000), 2);
    EXPECT_EQ(ModelBand::of(12345), 8);
}

TEST(LearnString, LengthsOfTheKT5833Letters) {
    const std::pair<char, int> expected[] = {{'A', 57}, {'D', 57}, {'E', 61}, {'F', 61}, {'G', 72},
                                             {'H', 72}, {'K', 72}, {'I', 74}, {'J', 74}, {'M', 0}};
    for (const auto& [letter, length] : expected)
        EXPECT_EQ(learnStringLength(letter), length) << letter;
}

namespace {

// The standard time-base labels, written out by hand.
const std::array<std::string, 35> kStandardBdt{
    "1 ns", "2 ns",   "5 ns", "10 ns", "20 ns", "50 ns", "100 ns", "200 ns", "500 ns",
    "1 µs", "2 µs  ", "5 µs", "10 µs", "20 µs", "50 µs", "100 µs", "200 µs", "500 µs",
    "1 ms", "2 ms",   "5 ms", "10 ms", "20 ms", "50 ms", "100 ms", "200 ms", "500 ms",
    "1 s",  "2 s",    "5 s",  "10 s",  "20 s",  "50 s",  "100 s",  "200 s"};

class IdentScopeTest : public vk::testing::InstrumentTest {};

} // namespace

TEST_F(IdentScopeTest, StandardTablesAreTheOnesGiven) {
    const auto t = VoltTimeTables::standard();
    EXPECT_EQ(t.Bdt, kStandardBdt);
    EXPECT_EQ(t.cmdVolt.front(), 0.002);
    EXPECT_EQ(t.cmdVolt.back(), 500);
    EXPECT_EQ(t.Volt[1], " 2 mV ");
    EXPECT_EQ(t.Volt[9], "  1 V");
    const double decades[] = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1, 10, 100};
    const double steps[] = {1, 2, 5};
    for (std::size_t i = 0; i < t.cmdTimeBase.size(); ++i)
        EXPECT_DOUBLE_EQ(t.cmdTimeBase[i], decades[i / 3] * steps[i % 3]) << i;
}

TEST_F(IdentScopeTest, TablesArePatchedAndRestoredAcrossASequenceOfIdentifications) {
    auto& g = instrumentGlobals();
    // A middle-generation model: 2.5 mV and patch set A.
    EXPECT_EQ(IdentScope("DRL2972,V3.10"), 'M');
    EXPECT_EQ(g.tables.cmdVolt[0], 0.0025);
    EXPECT_EQ(g.tables.Volt[1], "2.5 mV");
    EXPECT_EQ(g.tables.Bdt[4], "25 ns");
    EXPECT_EQ(g.tables.Bdt[6], "125 ns");
    EXPECT_EQ(g.tables.Bdt[7], "250 ns");
    EXPECT_EQ(g.tables.Bdt[10], "2.5 µs");
    EXPECT_EQ(g.tables.Bdt[13], "25 µs");
    EXPECT_DOUBLE_EQ(g.tables.cmdTimeBase[6], 1.25e-7);
    EXPECT_DOUBLE_EQ(g.tables.cmdTimeBase[13], 2.5e-5);
    // Then a Pavona IV: labels 6, 7, 10 and 13 are standard again; patch set D.
    EXPECT_EQ(IdentScope("2587619,V1.12"), 'M');
    EXPECT_EQ(g.tables.Bdt[6], "100 ns");
    EXPECT_EQ(g.tables.Bdt[7], "200 ns");
    EXPECT_EQ(g.tables.Bdt[10], "2 µs  ");
    EXPECT_EQ(g.tables.Bdt[13], "20 µs");
    EXPECT_EQ(g.tables.Bdt[4], "25 ns");
    EXPECT_EQ(g.tables.Bdt[11], "4 µs");
    EXPECT_EQ(g.tables.Bdt[23], "40 ms");
    EXPECT_DOUBLE_EQ(g.tables.cmdTimeBase[11], 4e-6);
    EXPECT_DOUBLE_EQ(g.tables.cmdTimeBase[23], 0.04);
    EXPECT_EQ(g.SetUp.pavonaIV, 1);
    EXPECT_EQ(g.SetUp.middleGeneration, 0);
    // An older family after them gets the standard scales, and no current-family flags.
    EXPECT_EQ(IdentScope("KORVAL,SCOPE,OX 12 34G"), 'G');
    EXPECT_EQ(g.tables.Bdt, kStandardBdt);
    EXPECT_EQ(g.tables.cmdVolt[0], 0.002);
    EXPECT_EQ(g.tables.Volt[1], " 2 mV ");
    EXPECT_EQ(g.SetUp.pavonaIV, 0);
    EXPECT_EQ(g.SetUp.modelNumber, 0);
    // A band-1 model without the middle generation: only the 2.5 mV entry.
    EXPECT_EQ(IdentScope("KT0802,V1.0"), 'M');
    EXPECT_EQ(g.tables.Bdt, kStandardBdt);
    EXPECT_EQ(g.tables.Volt[1], "2.5 mV");
}

TEST_F(IdentScopeTest, FillsTheIdentityOfSetUpButNeitherTheFamilyNorTheLink) {
    auto device = connectFake();
    auto& g = instrumentGlobals();
    g.SetUp.FamilyCode = 'M';
    EXPECT_EQ(IdentScope("KT0262 C,V1.05"), 'M');
    EXPECT_EQ(g.SetUp.modelNumber, model::k7366);
    EXPECT_EQ(g.SetUp.channelCount, 2);
    EXPECT_EQ(g.SetUp.channelMask, 3);
    EXPECT_EQ(g.SetUp.quillaven, 1);
    EXPECT_EQ(g.SetUp.colourVariant, 1);
    EXPECT_NEAR(g.SetUp.firmwareVersion, 1.05, 1e-9);
    // A text that is not recognised (for example from a setup file) leaves the link alone.
    const auto before = device->events();
    EXPECT_EQ(IdentScope("NOTHING HERE"), -1);
    EXPECT_EQ(device->events(), before);
    EXPECT_TRUE(fakeClock_.sleeps().empty());
    EXPECT_EQ(g.SetUp.FamilyCode, 'M');
}
