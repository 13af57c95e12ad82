// The older families' catalogues and the KT6333 settings read-back, byte for byte on the fake
// session: what each family is asked, and what its answers offer.
#include "control/older/catalogue.h"
#include "control/older/readback6333.h"
#include "instrument/instrument_fixture.h"
#include "instrument/kt7833/kt7833_exchange.h"
#include "instrument/kt7833/register_frame.h"

#include <gtest/gtest.h>

using namespace vk::control::older;
using namespace vk::instrument;
using CatalogueItems = std::vector<CatalogueItem>;

namespace {
// The memories follow the channels with fixed values: Mem0 is 2 and Mem9 is 11, even when CH2 or
// both channels are absent. The value therefore cannot be taken from the position in the list.
CatalogueItems memories(CatalogueItems first) {
    for (int m = 0; m < 10; ++m)
        first.push_back({"Mem" + std::to_string(m), 2 + m});
    return first;
}

// Builds a whole reply: the acknowledgement, the register in the form of a write request, and the
// end mark. Tests cut it to get a damaged one.
std::string registerReply(int address, int value) {
    return kt7833::kAck + kt7833::writeRequest(address, value) + kt7833::kReplyEnd;
}
} // namespace

TEST(OlderCatalogue, ListItemsOfEachFamily) {
    // The first two characters stand for the two channels, and '0' means available. The third byte
    // differs between these answers without changing the list.
    EXPECT_EQ(kt7833CatalogueItems(std::string("00\x7f", 3)), memories({{"CH1", 0}, {"CH2", 1}}));
    // Channel 2 not available: CH1 and the ten memories only.
    EXPECT_EQ(kt7833CatalogueItems("01x"), memories({{"CH1", 0}}));
    // An empty answer offers no channel, but the memories remain.
    EXPECT_EQ(kt7833CatalogueItems(""), memories({}));

    struct Case {
        std::string answer;
        CatalogueItems items;
    };
    // A name counts only when a comma follows it, so LAST and NOCOMMA are dropped while the CH2
    // before ",\n" is kept. Values number the accepted names without gaps: CH2 gets 1 even with a
    // rejected name before it.
    for (const auto& c : {
             // Three names and a final one without a comma: the first three.
             Case{"CH1A,CH2A,MATH,LAST\n", {{"CH1A", 0}, {"CH2A", 1}, {"MATH", 2}}},
             // Two-character names are not offered; the values count the names listed.
             Case{"CH1,S1,CH2,S2\n", {{"CH1", 0}, {"CH2", 1}}},
             // Names that could not be sent back are left out.
             Case{std::string("CH1,C\rH,\"X\",CH2,\n"), {{"CH1", 0}, {"CH2", 1}}},
             Case{"NOCOMMA", {}},
         })
        EXPECT_EQ(kt5833CatalogueItems(c.answer), c.items) << c.answer;
    EXPECT_TRUE(acceptableTraceName("CH1AL"));
    // A quote, a comma, a line end or a zero byte would upset the command that carries the name
    // back. The explicit length keeps the zero byte, at which a plain literal would end.
    for (const std::string& bad :
         std::vector<std::string>{"", "CH1\n", "CH\"1", "A,B", std::string("C\0H", 3)})
        EXPECT_FALSE(acceptableTraceName(bad)) << bad;
}

// A separate suite name is needed because GoogleTest does not allow TEST and TEST_F in the same
// suite.
class OlderCatalogueSession : public vk::testing::InstrumentTest {};

TEST_F(OlderCatalogueSession, EachFamilyIsAskedItsOwnWay) {
    auto device = connectFake();
    // Taken after connectFake, which puts the fake session into the globals.
    auto& s = *instrumentGlobals().session;
    InstrumentState st;
    std::string answer;

    st.FamilyCode = 'C';
    device->answer(":FORM:DATA INT;:FORM:DINT ON;:TRAC:CAT?\n", "CH1,CH2,MATH\n");
    ASSERT_GE(RetourneCatalogue(s, st, answer), 0);
    EXPECT_EQ(answer, "CH1,CH2,MATH\n");

    // Current family: the channels the instrument has (four when it did not say).
    st.FamilyCode = kFamilyCurrent;
    // Odd channels answer on and even ones off, so the list must come from the answers and not
    // from the channel count alone.
    for (int ch = 1; ch <= 4; ++ch)
        device->answer(":DISP:TRAC:STAT" + std::to_string(ch) + "?\r", ch % 2 ? "1\n" : "0\n");
    ASSERT_GE(RetourneCatalogue(s, st, answer), 0);
    EXPECT_EQ(answer, ",INT1,INT3");
    // The channel count is read from the global state, while the family comes from the state
    // passed in. With two channels, INT3 drops out because it is no longer asked.
    instrumentGlobals().SetUp.channelCount = 2;
    // Marks where the second call's commands begin, so that the four-channel queries above stay
    // out of the exact comparison.
    const auto before = device->writes().size();
    ASSERT_GE(RetourneCatalogue(s, st, answer), 0);
    EXPECT_EQ(answer, ",INT1");
    const auto all = device->writes();
    const std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(sent, (std::vector<std::string>{":FORM:DATA INT;DINT ON\r", ":DISP:TRAC:STAT1?\r",
                                              ":DISP:TRAC:STAT2?\r"}));
}

TEST_F(OlderCatalogueSession, KT7833RegistersAreAskedAgainUntilAWholeReplyComes) {
    auto device = connectFake();
    auto& s = *instrumentGlobals().session;
    InstrumentState st;
    st.FamilyCode = kFamilyKT7833;
    // The script fixes the order: register 3 is asked twice because its first reply lacks the
    // leading byte, then registers 13 and 28 are asked once each.
    device
        ->expect(kt7833::readRequest(3), registerReply(3, 0).substr(1)) // a byte short
        .expect(kt7833::readRequest(3), registerReply(3, 10))
        .expect(kt7833::readRequest(13), registerReply(13, 1))
        .expect(kt7833::readRequest(28), registerReply(28, 1234));
    std::string answer;
    ASSERT_GE(RetourneCatalogue(s, st, answer), 0);
    EXPECT_TRUE(device->scriptDone());
    ASSERT_EQ(answer.size(), 3u);
    EXPECT_EQ(answer.substr(0, 2), "01");
    // The value 1234 must arrive as 234, which is its last three decimal digits; its low byte
    // would be 210.
    EXPECT_EQ(static_cast<unsigned char>(answer[2]), 234 % 256);
}

TEST_F(OlderCatalogueSession, KT7833ListingGivesUpAfterBoundedTries) {
    auto device = connectFake();
    InstrumentState st;
    st.FamilyCode = kFamilyKT7833;
    // The same damaged reply answers each request, so only the limit on tries can end the
    // exchange.
    device->answer(kt7833::readRequest(3), "\x06short\x05");
    std::string answer;
    EXPECT_EQ(RetourneCatalogue(*instrumentGlobals().session, st, answer), vk::link::kErrorTimeout);
    // The count covers the whole call, so registers 13 and 28 are not asked once register 3 has
    // failed. The caller gets a timeout although replies did arrive.
    EXPECT_EQ(device->writes().size(), static_cast<std::size_t>(kt7833::kMaxTries));
}

TEST_F(OlderCatalogueSession, KT6333SettingsReadBack) {
    auto device = connectFake();
    // Channel 3 gives a range outside the table and channel 4 gives unreadable answers, so the
    // defaults and the gaps are tried along with the normal values.
    const std::pair<const char*, const char*> replies[] = {{":SENS:VOLT1:PTP?\n", "1.6\n"},
                                                           {":INP1:COUP?\n", "DC\n"},
                                                           {":SENS:VOLT2:PTP?\n", "8.0E-2\n"},
                                                           {":INP2:COUP?\n", "AC\n"},
                                                           {":SENS:VOLT3:PTP?\n", "3\n"},
                                                           {":INP3:COUP?\n", "GRO\n"},
                                                           {":SENS:VOLT4:PTP?\n", "?\n"},
                                                           {":INP4:COUP?\n", "?\n"},
                                                           {":SENS:SWE1:TINT?\n", "1E-3\n"},
                                                           {":TRIG:SOUR?\n", "INT3\n"},
                                                           {":TRIG:SLOP?\n", "NEG\n"},
                                                           {":TRIG:FILT:HPAS?\n", "0\n"},
                                                           {":TRIG:COUP?\n", "DC\n"},
                                                           {":TRIG:FILT?\n", "1\n"},
                                                           {":TRIG:ATR?\n", "0\n"},
                                                           {":TRIG:LEV:AUTO?\n", "1\n"},
                                                           {":INIT:CONT:NAME?\n", "EDGE,0\n"}};
    for (const auto& [q, r] : replies)
        device->answer(q, r);
    Settings6333 read;
    // Unreadable answers do not make the read-back fail; they only leave their own setting without
    // a value.
    EXPECT_EQ(readSettings6333(*instrumentGlobals().session, read), vk::link::kSuccess);
    // Ranges become table positions, with the smaller range further on: 1.6 gives 5 and 0.08 gives
    // 9.
    EXPECT_EQ(read.range[0], 5);
    EXPECT_EQ(read.range[1], 9);
    EXPECT_EQ(read.range[2], 10); // no entry: IndexVolt's default
    EXPECT_FALSE(read.range[3]);  // not a number
    // AC is 0, DC is 1 and GRO is 2. Since 0 is a real coupling, an unknown answer must be told
    // apart from it.
    EXPECT_EQ(read.coupling[0], 1);
    EXPECT_EQ(read.coupling[1], 0);
    EXPECT_EQ(read.coupling[2], 2);
    EXPECT_FALSE(read.coupling[3]);
    EXPECT_EQ(read.timeBase, 34 - 24);
    // Sources count from 0, so INT3 becomes 2.
    EXPECT_EQ(read.triggerSource, 2);
    EXPECT_EQ(read.triggerSlope, 0);
    EXPECT_EQ(read.triggerCoupling, 4);
    EXPECT_EQ(read.triggerMode, 3);
    EXPECT_EQ(read.runState, 1);

    // A lost link ends the read-back at once.
    auto dead = connectFake();
    // The new connection replaces the session in the globals, which is why it is fetched again
    // below. The first query is written, its read fails, and the link's error comes back unchanged
    // with no further query sent.
    dead->failNextRead(vk::link::kErrorConnectionLost);
    Settings6333 none;
    EXPECT_EQ(readSettings6333(*instrumentGlobals().session, none), vk::link::kErrorConnectionLost);
    EXPECT_EQ(dead->writes().size(), 1u);
}
