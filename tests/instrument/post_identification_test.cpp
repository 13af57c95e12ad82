// What follows identification, byte for byte on the fake session: default data formats, the
// current family's steps per band, the record-length query, the palette block, and the reply
// helpers they rely on.
#include "instrument/binary_block.h"
#include "instrument/identification.h"
#include "instrument/post_identification.h"
#include "instrument/reply_text.h"
#include "instrument_fixture.h"

#include <gtest/gtest.h>
#include <map>

using namespace vk::instrument;
using vk::link::FakeDevice;
using Writes = std::vector<std::string>;

namespace {

class PostIdentificationTest : public vk::testing::InstrumentTest {
protected:
    // Identifies text as the connected current-family instrument on a fake session.
    std::shared_ptr<FakeDevice> identified(const std::string& text) {
        auto device = connectFake();
        auto& st = instrumentGlobals().SetUp;
        clearIdentity(st); // as a connection attempt does first
        st.FamilyCode = static_cast<std::uint8_t>(IdentScope(text));
        st.identificationText = text;
        return device;
    }
    int runSteps() {
        auto& g = instrumentGlobals();
        dvKT5833_defaultInstrSetup(*g.session);
        return runPostIdentification(g.session);
    }
};

const Writes kDefaultM{"*CLS\r", "FORM:DATA INT;DINT ON\r"};

std::string paletteBlock(std::size_t length) {
    std::string data;
    for (std::size_t i = 0; i < length / 3; ++i) {
        data += static_cast<char>(i);
        data += static_cast<char>(255 - i);
        data += static_cast<char>((3 * i) % 256);
    }
    data.resize(length, '\0');
    return "#" + std::to_string(std::to_string(length).size()) + std::to_string(length) + data + "\n\r";
}

} // namespace

TEST_F(PostIdentificationTest, CommandsPerBand) {
    struct Case {
        const char* text;
        std::map<std::string, std::string> answers;
        Writes after; // what follows the default data format
        std::int32_t recordLength;
        int network, storage, eye;
    };
    const std::string queryLength = "FORM HEX\rZC:CAL:CONFIG?\rFORM INT\r";
    const Case cases[] = {
        // Band 1: in-use marker, 50000 points.
        {"KT0802,V1.0", {}, {"ZC:USED 1\r", "TRAC:LIM 0,49999,1\r"}, 50000, 0, 0, 0},
        // Band 2 with "B": marker; middle generation: the palette is asked for.
        {"DRL1502 B,V1.0",
         {{"DISP:TRAC:PERS:COLOR?\r", paletteBlock(756)}},
         {"ZC:USED 1\r", "TRAC:LIM 0,49999,1\r", "DISP:TRAC:PERS:COLOR?\r"},
         50000,
         0,
         0,
         0},
        // Band 2 without "B" or "C": no marker.
        {"DRL1502 X,V1.0",
         {{"DISP:TRAC:PERS:COLOR?\r", paletteBlock(756)}},
         {"TRAC:LIM 0,49999,1\r", "DISP:TRAC:PERS:COLOR?\r"},
         50000,
         0,
         0,
         0},
        // Band 3 (DRL9676) at 1.12: nothing but the limit.
        {"DRL2672,V1.12", {}, {"TRAC:LIM 0,49999,1\r"}, 50000, 0, 0, 0},
        // Band 4: 2500 points.
        {"DRL3502,V1.3", {}, {"TRAC:LIM 0,2499,1\r"}, 2500, 0, 0, 0},
        // Band 6 above 2.0, running, bit 7 set: 50000 points, acquisition restarted, storage choice.
        {"DRL5502,V2.10",
         {{"TRIG:RUN:STAT?\r", "1\n\r"}, {queryLength, "#H80A5F3C1\n\r"}},
         {"TRIG:RUN:STAT?\r", queryLength, "\rTRIG:RUN:STAT 1\r", "TRAC:LIM 0,49999,1\r"},
         50000,
         1,
         1,
         0},
        // Band 6, fewer than 8 bytes of configuration: 2500 points.
        {"DRL5502,V2.10",
         {{"TRIG:RUN:STAT?\r", "0\n\r"}, {queryLength, "#H8\n\r"}},
         {"TRIG:RUN:STAT?\r", queryLength, "TRAC:LIM 0,2499,1\r"},
         2500,
         1,
         1,
         0},
        // Band 6: the run-state reply comes late, in front of the calibration reply: it is passed
        // over, and the run state, never read, is left alone.
        {"DRL5502,V2.10",
         {{"TRIG:RUN:STAT?\r", ""}, {queryLength, "1\n\r#H80A5F3C1\n\r"}},
         {"TRIG:RUN:STAT?\r", queryLength, "TRAC:LIM 0,49999,1\r"},
         50000,
         1,
         1,
         0},
        // Band 6: a run-state reply that is no run state (a late date) restarts nothing.
        {"DRL5502,V2.10",
         {{"TRIG:RUN:STAT?\r", "2024,3,5\n\r"}, {queryLength, "#H80A5F3C1\n\r"}},
         {"TRIG:RUN:STAT?\r", queryLength, "TRAC:LIM 0,49999,1\r"},
         50000,
         1,
         1,
         0},
        // Band 7 (4636) above 5.0: the upper line, bit 7 clear, storage choice and eye form.
        {"2581683 ,V5.10",
         {{"TRIG:RUN:STAT?\r", "0\n\r"}, {queryLength, "#H7F000000\n\r"}},
         {"TRIG:RUN:STAT?\r", queryLength, "TRAC:LIM 0,2499,1\r"},
         2500,
         1,
         1,
         1},
        // Band 7 at 1.5: no query, no network frames.
        {"2581683 ,V1.50", {}, {"TRAC:LIM 0,2499,1\r"}, 2500, 0, 0, 0},
        // Pavona IV: 100000 points, network frames and storage choice, then the clock check
        // (here in logger mode, so it ends at once).
        {"PLX7932,V1.20",
         {{"DEV:MOD?\r", "LOG\n\r"}},
         {"TRAC:LIM 0,99999,1\r", "DEV:MOD?\r"},
         100000,
         1,
         1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        instrumentGlobals().session.reset();
        calls_.clear();
        auto device = identified(c.text);
        for (const auto& [command, reply] : c.answers)
            device->answer(command, reply);
        EXPECT_EQ(runSteps(), 0);
        Writes expected = kDefaultM;
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(device->writes(), expected);
        const auto& st = instrumentGlobals().SetUp;
        EXPECT_EQ(st.recordLength, c.recordLength);
        EXPECT_EQ(st.networkFramesAvailable, c.network);
        EXPECT_EQ(st.storageChoiceAvailable, c.storage);
        EXPECT_EQ(st.eyeFormAvailable, c.eye);
        EXPECT_EQ(calls_.front(), "Flash");
    }
}

TEST_F(PostIdentificationTest, AFirmwareHandOverEndsTheStepsAtOnce) {
    auto device = identified("KT0802,V1.0");
    flashResult_ = -9999;
    EXPECT_EQ(runSteps(), -9999);
    EXPECT_EQ(device->writes(), kDefaultM);
}

TEST_F(PostIdentificationTest, OlderFamiliesDefaultFormats) {
    auto& g = instrumentGlobals();
    auto device = connectFake(vk::link::InterfaceType::Serial);
    g.SetUp.FamilyCode = 'G';
    EXPECT_EQ(runSteps(), 0);
    EXPECT_EQ(g.Setup, 72);
    device->queue("leftover\r");
    g.SetUp.FamilyCode = 'a';
    EXPECT_EQ(runSteps(), 0);
    EXPECT_EQ(device->writes(),
              (Writes{"*CLS;:FORM:DATA INT;:FORM:DINT ON\n", "*CLS;:FORM INT;:FORM:DINT OFF\n"}));
    // KT6333 on a serial link: termination character 13, what is waiting is read and dropped,
    // then the receive buffer is flushed.
    const auto events = device->events();
    const auto termchar = std::find(events.begin(), events.end(), "termchar 13");
    ASSERT_NE(termchar, events.end());
    EXPECT_NE(std::find(termchar, events.end(), "flush input"), events.end());
    EXPECT_EQ(g.session->attributes().termChar, 13);
}

TEST_F(PostIdentificationTest, PaletteFromTheBlockWithTheFixedEntries) {
    auto device = identified("DRL1502 X,V1.0");
    device->answer("DISP:TRAC:PERS:COLOR?\r", paletteBlock(756));
    ASSERT_EQ(runSteps(), 0);
    ASSERT_TRUE(palette_);
    const auto& p = *palette_;
    EXPECT_EQ(p[0], 0x00FF00u);
    EXPECT_EQ(p[1], 0x01FE03u);
    EXPECT_EQ(p[52], 0x34CB9Cu);
    EXPECT_EQ(p[251], 0xFB04F1u);
    for (const int i : {16, 24, 32, 40, 48})
        EXPECT_EQ(p[static_cast<std::size_t>(i)], 0x000099u) << i;
    EXPECT_EQ(p[49], 0x800080u);
    EXPECT_EQ(p[50], 0x0080FFu);
    EXPECT_EQ(p[51], 0x00FFFFu);
    EXPECT_EQ(p[53], 0xFFFF00u);
    EXPECT_EQ(p[54], 0xFF8000u);
}

TEST_F(PostIdentificationTest, PaletteBlocksOutsideTheirBoundsAreRefused) {
    struct Case {
        std::string reply;
        vk::link::Status status;
    };
    const Case cases[] = {
        {paletteBlock(700), vk::link::kErrorIo},             // fewer than 756 colour bytes
        {paletteBlock(3001), vk::link::kErrorBlockTooLarge}, // more than the 3000-byte buffer
        {"#", -1},                                           // shorter than a header
        {"X3756", -1},                                       // no block
    };
    for (const auto& c : cases) {
        auto device = connectFake();
        device->answer("DISP:TRAC:PERS:COLOR?\r", c.reply);
        PersistencePalette palette{};
        palette.fill(7);
        EXPECT_EQ(fetchPersistencePalette(*instrumentGlobals().session, 0x99, palette), c.status);
        EXPECT_EQ(palette[0], 7u);
        if (c.status == vk::link::kErrorBlockTooLarge) {
            // The rest of an oversize block is dropped after the query.
            const auto events = device->events();
            const auto query = std::find(events.begin(), events.end(), "write DISP:TRAC:PERS:COLOR?\r");
            ASSERT_NE(query, events.end());
            EXPECT_NE(std::find(query, events.end(), "flush input"), events.end());
        }
    }
}

TEST_F(PostIdentificationTest, BlockReaderTimeOutsFollowTheInterface) {
    auto& g = instrumentGlobals();
    g.IdRessource = kInterfaceRs232;
    auto device = connectFake(vk::link::InterfaceType::Serial);
    device->queue("#41000" + std::string(1000, 'x') + "\n\r");
    std::vector<std::uint8_t> buffer(2000);
    std::size_t count = 0;
    EXPECT_EQ(dvDRL9676_Read_Binary_Data(*g.session, buffer, count), vk::link::kSuccessMaxCount);
    EXPECT_EQ(count, 1002u);
    EXPECT_EQ(buffer[1001], '\r');
    const Writes expected{"timeout 8000", "suppress_end 1", "timeout 60000",  "end_in none",
                          "timeout 2000", "suppress_end 0", "end_in termchar"};
    Writes attributes;
    for (const auto& e : device->events())
        if (e.rfind("timeout", 0) == 0 || e.rfind("suppress", 0) == 0 || e.rfind("end_in", 0) == 0)
            attributes.push_back(e);
    EXPECT_EQ(attributes, expected);
}

TEST(ReplyText, ShortRepliesAndNulBytes) {
    EXPECT_EQ(identificationTextOf(""), "");
    EXPECT_EQ(identificationTextOf("X"), "");
    EXPECT_EQ(identificationTextOf("AB"), "");
    EXPECT_EQ(identificationTextOf("DRL2672,V1.12\n\r"), "DRL2672,V1.12");
    EXPECT_EQ(identificationTextOf(std::string(80, 'A')).size(), kIdentificationTextMax);
    EXPECT_EQ(replyAsText(std::string("\0KT4,x", 6), true), " KT4,x");
    EXPECT_EQ(replyAsText(std::string("\0KT4,x", 6), false), "");
    EXPECT_EQ(replyAsText(std::string("KT4\0rest", 8)), "KT4");
    EXPECT_TRUE(containsNoCase("abc drl9676", "DRL"));
    EXPECT_FALSE(containsNoCase("KT5363", "KT2"));
    long v[3] = {};
    EXPECT_TRUE(scanCommaIntegers("2024,3,5\n\r", v, 3));
    EXPECT_EQ(v[2], 5);
    EXPECT_FALSE(scanCommaIntegers("2024;3;5", v, 3));
}
