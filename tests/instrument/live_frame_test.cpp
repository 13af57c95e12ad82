// Live frames: frames built by an independent Python producer (tests/sim/live_frames.py) for every
// HTTP layout and band and both UDP lines, decoded sample for sample; the splitting of combined
// bodies; and malformed frames, all refused.
#include "instrument/live/live_frame.h"
#include "sim/instrument_harness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace vk::instrument::live;

namespace {

// The span borrows the string's storage, so the string must outlive every use of it. A literal
// passed here becomes a temporary that lives to the end of the full expression, long enough for a
// parse call but not for a span kept in a variable.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A value that is missing or not an array gives an empty vector, because toArray() then returns an
// empty array. Numbers are narrowed to 32 bits.
std::vector<std::int32_t> intsOf(const QJsonValue& v) {
    std::vector<std::int32_t> out;
    for (const auto& x : v.toArray())
        out.push_back(std::int32_t(x.toInteger()));
    return out;
}

// Any string other than A to D, the empty one included, falls through to E, so a misspelt layout
// is decoded as E instead of failing here.
HttpLayout layoutOf(const QString& s) {
    return s == "A"   ? HttpLayout::A
           : s == "B" ? HttpLayout::B
           : s == "C" ? HttpLayout::C
           : s == "D" ? HttpLayout::D
                      : HttpLayout::E;
}

} // namespace

TEST(LiveFrame, DecodesTheProducersFramesSampleForSample) {
    vk::testing::TempFolder folder;
    // The macro has to expand to a string literal, since it is joined to its neighbours by literal
    // concatenation. The single quotes let both paths contain spaces; only standard output is
    // discarded, so Python's error messages stay visible.
    const std::string cmd = "/usr/bin/python3 '" VKDORAN_SOURCE_DIR "/tests/sim/live_frames.py' '" +
                            folder.path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int cases = 0;
    // The first empty read ends the loop, so cases must be numbered from 0 without a gap: if case
    // 5 were absent, case 6 onwards would go unchecked.
    for (int i = 0;; ++i) {
        const auto json = vk::testing::readWholeFile(folder.path() / ("case_" + std::to_string(i) + ".json"));
        if (json.empty()) break;
        ++cases;
        const auto data = vk::testing::readWholeFile(folder.path() / ("case_" + std::to_string(i) + ".bin"));
        const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
        const auto meta = doc["meta"].toObject();
        const auto exp = doc["expected"].toObject();
        SCOPED_TRACE("case " + std::to_string(i));
        std::optional<LiveFrame> frame;
        if (meta["kind"].toString() == "http") {
            const auto layout = layoutOf(meta["layout"].toString());
            frame = parseHttpFrame(bytesOf(data), layout, meta["model805"].toBool(), meta["little"].toBool());
            ASSERT_TRUE(frame);
            const auto lengths = scanHttpLengths(bytesOf(data), layout, meta["model805"].toBool());
            ASSERT_TRUE(lengths);
            // The length scanned from the header has to come to the whole frame, header included,
            // because the file holds exactly one frame.
            EXPECT_EQ(lengths->expected, data.size());
            const auto positions = intsOf(exp["positions"]);
            // All four slots are compared even when fewer positions are listed: with two listed,
            // slots 2 and 3 must be empty, not zero.
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_EQ(frame->position[k],
                          k < positions.size() ? std::optional<int>(positions[k]) : std::nullopt);
            const auto colours = intsOf(exp["colours"]);
            for (std::size_t k = 0; k < colours.size(); ++k)
                EXPECT_EQ(frame->colourIndex[k], colours[k]);
            if (exp["map"].toBool()) {
                ASSERT_TRUE(frame->map);
                long sum = 0;
                // Cells are compared by their sum alone, so two swapped cells would pass. The
                // continue below skips the mask and code checks, which serve trace frames only.
                for (auto b : frame->mapCells)
                    sum += b;
                EXPECT_EQ(sum, exp["mapSum"].toInteger());
                continue;
            }
        } else {
            frame = parseUdpTraces(bytesOf(data), meta["pavona"].toBool(), meta["little"].toBool(),
                                   std::size_t(meta["points"].toInt()));
            ASSERT_TRUE(frame);
            for (const auto& key : exp["colours"].toObject().keys())
                EXPECT_EQ(frame->colourIndex[std::size_t(key.toInt())],
                          exp["colours"].toObject()[key].toInt());
        }
        EXPECT_EQ(frame->mask, exp["mask"].toInt());
        const auto codes = exp["codes"].toObject();
        for (int c = 0; c < 4; ++c) {
            const auto key = QString::number(c);
            // This checks both directions: a listed channel must be carried, and one left out of
            // the expected codes must not be.
            EXPECT_EQ(frame->carried[std::size_t(c)], codes.contains(key));
            if (codes.contains(key)) {
                EXPECT_EQ(frame->codes[std::size_t(c)], intsOf(codes[key]));
            }
        }
    }
    // Catches a producer that writes too few files or leaves a gap in the numbering, which would
    // otherwise end the loop early and pass.
    EXPECT_GE(cases, 30);
}

TEST(LiveFrame, ScreenCodesAndMissingPoints) {
    const std::uint8_t word[4] = {0x12, 0x34, 0x56, 0x78};
    // The code is the low 20 bits of the assembled word: 0x12345678 gives 0x45678, and the same
    // bytes reversed, 0x78563412, give 0x63412.
    EXPECT_EQ(wordCode(std::span<const std::uint8_t, 4>(word), false), 0x45678); // big-endian
    EXPECT_EQ(wordCode(std::span<const std::uint8_t, 4>(word), true), 0x63412);  // little-endian
    const std::vector<std::uint8_t> bytes{0, 1, 2, 3, 4, 255};
    // Six bytes yield two codes, from the bytes at index 0 and 5; 1 to 4 between them leave no
    // trace in the result. Each code is 0xA0000 less 1024 times the byte.
    EXPECT_EQ(byteCodes805(bytes), (std::vector<std::int32_t>{0xA0000, 0xA0000 - 255 * 1024}));
    std::vector<std::int32_t> codes{0, 0, 7, 0, 9, 0};
    // Zero marks a missing point. Leading zeros take the first real value, 7; later ones repeat
    // the value before them, so the gap between 7 and 9 becomes 7 and the tail becomes 9.
    fillMissing(codes);
    EXPECT_EQ(codes, (std::vector<std::int32_t>{7, 7, 7, 7, 9, 9}));
}

TEST(LiveFrame, PositionReply) {
    // Others: fields 4, 6, 8, 10 are the marker values; Pavona IV: fields 10, 13, 16, 19.
    const std::string others = "1,2,0,500,0,0,0,250,0,1000";
    // The results fit (500 - v) * 88 / 500: 500 gives 0, 0 gives 88, 250 gives 44 and 1000 gives
    // -88. The Pavona IV reply below is plain 500 - v, so 499 gives 1.
    EXPECT_EQ(parsePositionReply(bytesOf(others), false), (std::array<int, 4>{0, 88, 44, -88}));
    std::string pavona;
    for (int i = 1; i <= 20; ++i)
        pavona += std::to_string(i == 10   ? 500
                                 : i == 13 ? 0
                                 : i == 16 ? 250
                                 : i == 19 ? 499
                                           : 1) +
                  (i < 20 ? "," : "");
    EXPECT_EQ(parsePositionReply(bytesOf(pavona), true), (std::array<int, 4>{0, 500, 250, 1}));
    EXPECT_FALSE(parsePositionReply(bytesOf("1,2,3,4,5"), false));
    // The bad text sits in field 4, one of the four that are used.
    EXPECT_FALSE(parsePositionReply(bytesOf("1,2,0,x,0,0,0,250,0,1000"), false));
}

TEST(LiveFrame, CombinedBodies) {
    const std::array<bool, 4> all{true, true, true, true};
    // The plan works back from the body's length: whole blocks are set aside and the remainder is
    // header. 1999 bytes cannot hold even one 2000-byte trace, so everything is header; 44001 is a
    // 44000-byte map plus 1.
    auto plan = planCombined(1999, false, all);
    EXPECT_EQ(plan.headerBytes, 1999u);
    EXPECT_FALSE(plan.map);
    EXPECT_EQ(plan.used(), 1999u);
    plan = planCombined(44001, false, all);
    EXPECT_EQ(plan.headerBytes, 1u);
    EXPECT_TRUE(plan.map);
    EXPECT_EQ(plan.used(), 44001u);
    // The second argument selects 2500 bytes per channel in place of 2000, hence 5012 - 2 * 2500 =
    // 12 header bytes.
    plan = planCombined(5012, true, {true, true, false, false});
    EXPECT_EQ(plan.headerBytes, 12u);
    EXPECT_EQ(plan.bytes, (std::array<std::size_t, 4>{2500, 2500, 0, 0}));
    // More channels on than the body carries: only those that fit are read.
    plan = planCombined(4004, false, all);
    EXPECT_EQ(plan.headerBytes, 4u);
    EXPECT_EQ(plan.bytes, (std::array<std::size_t, 4>{2000, 2000, 0, 0}));
    // The digit after # says how many length digits follow: 4, then 4012. The block itself need
    // not have arrived yet.
    EXPECT_EQ(blockLength(bytesOf("#44012")), 4012u);
    EXPECT_FALSE(blockLength(bytesOf("#6123456")));
    EXPECT_FALSE(blockLength(bytesOf("#4 012")));
}

TEST(LiveFrame, MalformedFramesAreRefused) {
    // Layout C: P, 3 fields, N, M, S, C1..C4, Y1..Y4, 5 more.
    auto header = [](std::string p, std::string n, std::string m, std::string s, std::string c1 = "1") {
        return p + ",0,0," + n + "," + m + "," + s + "," + c1 + ",2,3,4,0,0,0,0,0,0,0,0,0,";
    };
    // One channel of 4 samples at 4 bytes each makes the 16 payload bytes. The assertion below
    // proves this base frame valid, so a refusal further down comes from what the case changed.
    const std::string oneChannel = header("0", "1", "1", "4") + std::string(16, '\x01');
    ASSERT_TRUE(parseHttpFrame(bytesOf(oneChannel), HttpLayout::C, false, false));
    struct Case {
        const char* what;
        std::string frame;
        bool model805 = false;
    };
    // Where length is not the point, the payload is sized to match the header, so that the length
    // check cannot hide the one meant: 2502 samples come with 10008 bytes, five channels with 5 *
    // 4 * 4 = 80.
    const std::vector<Case> cases{
        {"short payload", oneChannel.substr(0, oneChannel.size() - 1)},
        {"no commas", "0 1 1 4 1 2 3 4"},
        {"header cut", header("0", "1", "1", "4").substr(0, 20)},
        {"mask and count disagree", header("0", "2", "1", "4") + std::string(32, '\x01')},
        {"bad colour", header("0", "1", "1", "4", "8") + std::string(16, '\x01')},
        {"negative colour", header("0", "1", "1", "4", "-1") + std::string(16, '\x01')},
        {"too many samples", header("0", "1", "1", "2502") + std::string(10008, '\x01')},
        {"five channels", header("0", "5", "F", "4") + std::string(80, '\x01')},
        {"not a number", header("0", "x", "1", "4") + std::string(16, '\x01')},
        {"mask out of range", header("0", "1", "10", "4") + std::string(16, '\x01')},
        {"805 channel 3", header("0", "1", "4", "4") + std::string(4, '\x01'), true},
        {"short map", header("1", "0", "0", "0") + std::string(43999, '\x01')},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(parseHttpFrame(bytesOf(c.frame), HttpLayout::C, c.model805, false)) << c.what;

    // The payload is 500 points of 4 bytes, matching the last argument of the parse calls.
    const std::string udpOne = "1,2,1,0,3,0,1.5,2.5,mV,0.1,0.2,DC,9," + std::string(2000, '\x02');
    ASSERT_TRUE(parseUdpTraces(bytesOf(udpOne), false, false, 500));
    EXPECT_FALSE(parseUdpTraces(bytesOf(udpOne.substr(0, udpOne.size() - 1)), false, false, 500));
    // substr(6) drops the leading "1,2,1,", so only the third field, the mask, changes. 16 is bit
    // 4, beyond the four channels.
    EXPECT_FALSE(parseUdpTraces(bytesOf("1,2,16," + udpOne.substr(6)), false, false, 500));
    EXPECT_FALSE(parseUdpTraces(bytesOf("1,2,1,0,9,0,1.5,2.5,mV,0.1,0.2,DC,9," + std::string(2000, '\x02')),
                                false, false, 500));
    // These two lengths pin the boundary: one byte fewer is refused, and all-zero content is no
    // reason for refusal.
    EXPECT_FALSE(parseAccumulation(std::vector<std::uint8_t>(44434)));
    EXPECT_TRUE(parseAccumulation(std::vector<std::uint8_t>(44435)));
}
