// The KT5833 driver on the fake session: exact commands, learn-string save and restore, trace
// transfers with the acquisition stopped and restarted.
#include "instrument/driver_status.h"
#include "instrument/kt5833/dvkt5833.h"
#include "instrument/kt5833/kt5833_state.h"
#include "instrument_fixture.h"
#include "platform/text/format.h"
#include "sim/instrument_harness.h"

#include <gtest/gtest.h>

using namespace vk::instrument;
using vk::link::FakeDevice;
using vk::link::InterfaceType;
using Lines = std::vector<std::string>;

namespace {
// Builds a trace reply whose SIZE field and four-digit block length both come from samples, so the
// two agree: 300 samples give "VAL#40300". The block is followed by "\n)))\n", five characters
// that the short-reply case below counts on. With uncal a ">" goes in front of the Y scale.
// Samples holding zero bytes must come in as a std::string with an explicit length, or they end at
// the first zero.
std::string adifReply(const std::string& name, const std::string& samples, bool uncal = false,
                      const std::string& spp = "2.0E-7") {
    return "(ADIF=" + name + " ( STD(VERSION 1992.0) DIM=X( TYPE IMPL SCALE " + spp + " SIZE " +
           std::to_string(samples.size()) + ") DIM=Y( TYPE EXPL SCALE " + (uncal ? ">" : "") +
           "3.9E-3 OFFSET 150 SIZE 255) DATA( CURVE( VAL#4" +
           vk::text::fmtIntZeroPad(static_cast<long long>(samples.size()), 4) + samples + "\n)))\n";
}

// device_ and session_ are null until use() has run, so a test calls it before anything else.
class KT5833Driver : public vk::testing::InstrumentTest {
protected:
    // The model is described by globals, not by the session: the family letter picks the command
    // variants and setup is the learn string's length in bytes, 57 or 61 in these tests. A second
    // call replaces device and session, and with them the script and the recorded writes.
    void use(std::uint8_t family, InterfaceType type = InterfaceType::Tcpip, int setup = 57) {
        instrumentGlobals().SetUp.FamilyCode = family;
        instrumentGlobals().Setup = setup;
        device_ = std::make_shared<FakeDevice>(type);
        session_ = vk::link::makeFakeSession(device_);
    }
    // Shared with the session, so the test can go on scripting replies and inspecting writes while
    // the driver talks through session_.
    std::shared_ptr<FakeDevice> device_;
    std::unique_ptr<vk::link::Session> session_;
    vk::testing::TempFolder folder_;
};
} // namespace

TEST_F(KT5833Driver, SettersSendTheirTableEntries) {
    use('A');
    EXPECT_EQ(dvKT5833_rangeInp(*session_, 2, 9), 0);
    EXPECT_EQ(dvKT5833_couplingInp(*session_, 1, 2), 0);
    EXPECT_EQ(dvKT5833_timeBase(*session_, 6), 0);
    EXPECT_EQ(dvKT5833_modeTrig(*session_, 1), 0);
    EXPECT_EQ(dvKT5833_sourceTrig(*session_, 4), 0);
    EXPECT_EQ(dvKT5833_couplingTrig(*session_, 4), 0);
    EXPECT_EQ(dvKT5833_slopeTrig(*session_, 1), 0);
    EXPECT_EQ(dvKT5833_runStop(*session_, 2), 0);
    // Same session, other family: the letter is looked up at the call, so index 4 now gives "TV"
    // where family A gave "TVH".
    instrumentGlobals().SetUp.FamilyCode = 'G';
    EXPECT_EQ(dvKT5833_couplingTrig(*session_, 4), 0);
    // Comparing the whole list also shows that no setter adds an "*ESR?" of its own.
    EXPECT_EQ(
        device_->writes(),
        (Lines{":INP2:RANG 1\n", ":INP1:COUP GND\n", ":TIM:RANG 0.1E-6\n", ":ACQ:MODE REFR;:TIM:MODE NORM\n",
               ":TRIG:SOUR EXT\n", ":TRIG:COUP TVH\n", ":TRIG:SLOP +\n", ":INIT:IMM\n", ":TRIG:COUP TV\n"}));
    // Outside the tables nothing is sent.
    EXPECT_EQ(dvKT5833_rangeInp(*session_, 3, 0), driver_status::kBadSecondArgument);
    // Channels count from 1 here, so 3 is refused above and 17 lies past the range table. The code
    // names the position of the bad argument with the session counted as the first.
    EXPECT_EQ(dvKT5833_rangeInp(*session_, 1, 17), driver_status::kBadThirdArgument);
    EXPECT_EQ(dvKT5833_timeBase(*session_, -1), driver_status::kBadSecondArgument);
    // Still the nine writes from before the refused calls.
    EXPECT_EQ(device_->writes().size(), 9u);
}

// Event status bits decide the result: 16 (execution error) and 32 (command error) count as a
// refusal, while 128 (power on) is no error. Text that is not a number gets a code of its own, so
// a garbled reply is not taken for a refusal.
TEST_F(KT5833Driver, StatusAndAutoset) {
    use('A');
    struct Case {
        std::string reply;
        vk::link::Status expected;
    };
    for (const auto& c :
         {Case{"16\n", driver_status::kCommandRefused}, Case{"32\n", driver_status::kCommandRefused},
          Case{"128\n", 0}, Case{"x\n", driver_status::kReplyNotUnderstood}}) {
        device_->expect("*ESR?\n", c.reply);
        EXPECT_EQ(dvKT5833_instrStatus(*session_), c.expected) << c.reply;
    }
    device_->expect(":AUT;*OPC?\n", "1\n");
    EXPECT_EQ(dvKT5833_autoScale(*session_), 0);
    const auto events = device_->events();
    // The raised time-out shows up in the event log alone, because it is back at 2000 ms by the
    // time the call returns. Without this check a driver that did not lengthen the wait for
    // "*OPC?" would pass as well.
    EXPECT_NE(std::find(events.begin(), events.end(), "timeout 10000"), events.end());
    EXPECT_EQ(device_->lastAttributes().timeoutMs, 2000);
}

// The saved buffer holds the identification without its line feed (29 bytes), then the 57-byte
// learn string up to offset 86, then zeros to the end.
TEST_F(KT5833Driver, SetupSaveTakesTheLearnStringAndItsTerminator) {
    use('A');
    const std::string idn = "KT5833A,V1.2,SIM,000000000001\n"; // 30 bytes
    // After "#0" byte i has the value i, up to 56. Value 10, a line feed, is among them, so a read
    // that stopped at the first line feed would cut the string short.
    std::string learn = "#0";
    for (int i = 2; i < 57; ++i)
        learn += static_cast<char>(i);
    // The learn string comes with a line feed of its own behind the 57 bytes.
    device_->expect("*IDN?\n", idn).expect("*LRN?\n", learn + "\n").expect("*ESR?\n", "0\n");
    // Filled with 0xEE so that the zeros expected from offset 86 on must have been written by the
    // driver.
    std::vector<std::uint8_t> buffer(150, 0xEE);
    EXPECT_EQ(dvKT5833_readWriteSetup(*session_, 1, buffer), 0);
    EXPECT_TRUE(device_->scriptDone());
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 29), idn.substr(0, 29));
    EXPECT_EQ(std::string(buffer.begin() + 29, buffer.begin() + 86), learn);
    EXPECT_TRUE(std::all_of(buffer.begin() + 86, buffer.end(), [](auto b) { return b == 0; }));

    // Restoring sends exactly the 57 bytes; a buffer holding fewer is refused unsent.
    device_->expect(":SYST:SET " + learn, "").expect("*ESR?\n", "0\n");
    // Restore wants the learn string at the start of its buffer, hence the skip over the 29
    // identification bytes. 121 bytes are passed and 57 are sent, with no line feed behind them.
    EXPECT_EQ(dvKT5833_readWriteSetup(*session_, 0, std::span(buffer).subspan(29)), 0);
    // 56 bytes, one short of the configured length.
    EXPECT_EQ(dvKT5833_readWriteSetup(*session_, 0, std::span(buffer).subspan(29, 56)),
              driver_status::kBadThirdArgument);
    // Shows that the refused restore wrote nothing outside the script.
    EXPECT_TRUE(device_->unexpected().empty());

    // An empty identification reply is refused.
    device_->expect("*IDN?\n", "");
    device_->queue("");
    // A negative status is enough; the test does not tie the driver to one code.
    EXPECT_LT(dvKT5833_readWriteSetup(*session_, 1, buffer), 0);
}

TEST_F(KT5833Driver, TwoTimeBaseModelsPatchTheBytesAPiecewiseReadSkipped) {
    // Family F with a 61-byte learn string over GPIB, where the driver reads the string in pieces
    // and byte 14 is not among those that arrive.
    use('F', InterfaceType::Gpib, 61);
    const std::string idn = "KT5833F\n";
    // A uniform filler of 7, so the patched byte stands out from its neighbours.
    std::string learn(61, '\x07');
    learn[0] = '#';
    // The commands themselves are answered with nothing. The replies are queued separately below
    // because "*LRN?" needs two of them.
    for (const char* c : {"*IDN?\n", "*LRN?\n", "INP1:COUP?\n", "*ESR?\n"})
        device_->answer(c, "");
    // 14 bytes, then the 46 from offset 15 on: 60 of the 61. The missing byte 14 is rebuilt from
    // the coupling reply that follows.
    device_->queue(idn).queue(learn.substr(0, 14)).queue(learn.substr(15)).queue("DC\n").queue("0\n");
    std::vector<std::uint8_t> buffer(150, 0);
    EXPECT_EQ(dvKT5833_readWriteSetup(*session_, 1, buffer), 0);
    EXPECT_EQ(device_->writes(), (Lines{"*IDN?\n", "*LRN?\n", "INP1:COUP?\n", "*ESR?\n"}));
    // The identification takes 7 bytes without its line feed, so learn byte 14 sits at offset 21.
    // The neighbours at 20 and 22 must keep their 7, which catches a second piece stored one place
    // off.
    EXPECT_EQ(buffer[7 + 14], 1); // "DC"
    EXPECT_EQ(buffer[7 + 13], 7);
    EXPECT_EQ(buffer[7 + 15], 7);
}

TEST_F(KT5833Driver, SerialSaveSwitchesTheEndOfReadModeAndBack) {
    use('A', InterfaceType::Serial);
    std::string learn(57, 'x');
    learn[0] = '#';
    // The line feed is the 57th byte of the string itself here, so the scripted reply has nothing
    // behind it.
    learn[56] = '\n';
    device_->expect("*IDN?\n", "ID\n").expect("*LRN?\n", learn).expect("*ESR?\n", "0\n");
    std::vector<std::uint8_t> buffer(150, 0);
    EXPECT_EQ(dvKT5833_readWriteSetup(*session_, 1, buffer), 0);
    const auto events = device_->events();
    const auto off = std::find(events.begin(), events.end(), "end_in none");
    const auto on = std::find(events.begin(), events.end(), "end_in termchar");
    // Both entries must exist before their order means anything: with "end_in termchar" missing,
    // the end iterator would still compare greater and the order check would pass.
    ASSERT_NE(off, events.end());
    ASSERT_NE(on, events.end());
    EXPECT_LT(off, on);
    // A failed learn-string read still puts the mode back.
    device_->expect("*IDN?\n", "ID\n").expect("*LRN?\n", "");
    EXPECT_LT(dvKT5833_readWriteSetup(*session_, 1, buffer), 0);
    // Left in the other mode, later line-based replies on this port would no longer end at their
    // line feed.
    EXPECT_EQ(device_->lastAttributes().serialEndIn, vk::link::SerialEndIn::TermChar);
}

TEST_F(KT5833Driver, ChannelToFileStopsAndRestartsTheAcquisition) {
    use('G');
    // The explicit length keeps the two zero bytes in the middle of the samples.
    const std::string reply = adifReply("CH1", std::string("\x7d\x00\x00\x82", 4));
    // The run state and the mode are read before ":ABOR", since the mode decides how to restart
    // afterwards. The restart comes before the status query.
    device_->expect(":INIT:CONT?\n", "ON\n")
        .expect(":ACQ:MODE?\n", "REFR\n")
        .expect(":ABOR\n")
        .expect(":FORM:DATA INT;:FORM:DINT ON;:TRAC:CAT?\n", "CH1,CH2,S1\n")
        .expect(":TRACE:DATA? CH1\n", reply)
        .expect(":INIT:CONT ON\n")
        .expect("*ESR?\n", "0\n");
    const auto file = folder_.path() / "ch1.adf";
    EXPECT_EQ(dvKT5833_channelToFile(*session_, file, "CH1"), 0);
    EXPECT_TRUE(device_->scriptDone());
    // The file is the reply byte for byte, text header and closing brackets included.
    EXPECT_EQ(vk::testing::readWholeFile(file), reply);

    // Single mode restarts with ":INIT"; a trace not listed (names compared whole) fails and the
    // acquisition is restarted all the same.
    device_->expect(":INIT:CONT?\n", "1\n")
        .expect(":ACQ:MODE?\n", "SING\n")
        .expect(":ABOR\n")
        .expect(":FORM:DATA INT;:FORM:DINT ON;:TRAC:CAT?\n", "CH1L,CH2\n")
        .expect(":INIT\n");
    // "CH1L" starts with "CH1", so a plain substring search would wrongly find the trace. The
    // listing error is what the caller gets, even though the restart follows it.
    EXPECT_EQ(dvKT5833_channelToFile(*session_, file, "CH1"), driver_status::kTraceNotListed);
    EXPECT_TRUE(device_->scriptDone());
}

TEST_F(KT5833Driver, PointsPerDivisionAreForcedAndPutBack) {
    use('C');
    // With the acquisition off there is no ":ACQ:MODE?", no ":ABOR" and no restart. What has to be
    // put back here is the points per division, 10 before the transfer and 3 during it.
    std::string reply = adifReply("CH2", "\x80\x80", false, "1.0E-8");
    device_->expect(":INIT:CONT?\n", "OFF\n")
        .expect(":DISP:TRAC:X:PDIV?\n", "10\n")
        .expect(":DISP:TRAC:X:PDIV 3\n")
        .expect(":FORM:DATA INT;:FORM:DINT ON;:TRAC:CAT?\n", "CH1,CH2\n")
        .expect(":TRACE:DATA? CH2\n", reply)
        .expect(":DISP:TRAC:X:PDIV 10\n")
        .expect("*ESR?\n", "0\n");
    const auto file = folder_.path() / "ch2.adf";
    EXPECT_EQ(dvKT5833_channelToFile(*session_, file, "CH2"), 0);
    EXPECT_TRUE(device_->scriptDone());
    // The search stops at the first "SCALE ", the one in DIM=X; the Y scale stays as received.
    const auto at = reply.find("SCALE ");
    reply[at + 7] = '5';
    EXPECT_EQ(vk::testing::readWholeFile(file), reply);
}

TEST_F(KT5833Driver, ReadTraceIntoNumbers) {
    use('A');
    // Scripts one successful read with the acquisition off: state, catalogue, data, status.
    auto expectTrace = [&](const std::string& name, const std::string& reply) {
        device_->expect(":INIT:CONT?\n", "OFF\n")
            .expect(":FORM:DATA INT;:FORM:DINT ON;:TRAC:CAT?\n", "CH1,CH2,S1,S2\n")
            .expect(":TRACE:DATA? " + name + "\n", reply)
            .expect("*ESR?\n", "0\n");
    };
    expectTrace("S1", adifReply("S1", std::string("\x00\x00\x82\x00\x78", 5), true));
    KT5833Trace t;
    EXPECT_EQ(dvKT5833_readTrace(*session_, 2, t), 0);
    // A sample's value is its byte less 125: 0x82 gives 5 and 0x78 gives -5. Byte 0 means no
    // sample. The leading zeros take the first real value, and the one between 5 and -5 repeats
    // the value before it.
    EXPECT_EQ(t.samples, (std::vector<double>{5, 5, 5, 5, -5}));
    EXPECT_EQ(t.pointCount, 5);
    EXPECT_EQ(t.position, 150);
    EXPECT_DOUBLE_EQ(t.secondsPerPoint, 2e-7);
    // The ">" in front of the number is skipped and the scale still read.
    EXPECT_DOUBLE_EQ(t.voltsPerUnit, 3.9e-3);
    // The flag lives in shared driver state and not in the trace, so it describes the latest read.
    EXPECT_TRUE(kt5833::kt5833State().uncal);

    // The next read clears the flag; all samples 0 give the centre line.
    expectTrace("CH1", adifReply("CH1", std::string(3, '\0')));
    EXPECT_EQ(dvKT5833_readTrace(*session_, 0, t), 0);
    EXPECT_FALSE(kt5833::kt5833State().uncal);
    // Three samples replace the five of the previous read; t is reused and nothing is appended.
    EXPECT_EQ(t.samples, (std::vector<double>{0, 0, 0}));

    device_->expect(":INIT:CONT?\n", "ON\n");
    // Unlike the transfer to a file, this read does not stop a running acquisition. It gives up
    // after the first query.
    EXPECT_EQ(dvKT5833_readTrace(*session_, 0, t), driver_status::kAcquisitionRunning);
    // A reply that announces more samples than it holds, or a malformed block header.
    std::string shortReply = adifReply("CH1", "\x80\x80\x80");
    // Seven bytes off the end take the five closing characters and two of the three samples, so
    // the header announces 3 and 1 is left.
    shortReply.resize(shortReply.size() - 7);
    device_->expect(":INIT:CONT?\n", "OFF\n")
        .expect(":FORM:DATA INT;:FORM:DINT ON;:TRAC:CAT?\n", "CH1\n")
        .expect(":TRACE:DATA? CH1\n", shortReply);
    EXPECT_EQ(dvKT5833_readTrace(*session_, 0, t), driver_status::kReplyNotUnderstood);
    std::string badHeader = adifReply("CH1", "\x80");
    // Turns "VAL#4" into "VAL#0", a header with no length digits.
    badHeader.replace(badHeader.find("VAL#4") + 4, 1, "0");
    device_->expect(":INIT:CONT?\n", "OFF\n")
        .expect(":FORM:DATA INT;:FORM:DINT ON;:TRAC:CAT?\n", "CH1\n")
        .expect(":TRACE:DATA? CH1\n", badHeader);
    EXPECT_EQ(dvKT5833_readTrace(*session_, 0, t), driver_status::kReplyNotUnderstood);
    // Traces are numbered from 0 (CH1, CH2, S1 and so on), and 8 is past the end.
    EXPECT_EQ(dvKT5833_readTrace(*session_, 8, t), driver_status::kBadSecondArgument);
}

TEST_F(KT5833Driver, SerialTraceReadInTwoParts) {
    use('A', InterfaceType::Serial);
    std::string samples(300, '\x80');
    device_->expect(":INIT:CONT?\n", "OFF\n")
        .expect(":FORM:DATA INT;:FORM:DINT ON;:TRAC:CAT?\n", "CH1,CH2\n")
        .expect(":TRACE:DATA? CH2\n", adifReply("CH2", samples))
        .expect("*ESR?\n", "0\n");
    KT5833Trace t;
    EXPECT_EQ(dvKT5833_readTrace(*session_, 1, t), 0);
    // The parts are joined without losing or doubling a sample.
    EXPECT_EQ(t.pointCount, 300);
    // Time-out and end-of-read mode must hold their usual values after the call, or the next
    // exchange on the port would run with the transfer's settings.
    const auto a = device_->lastAttributes();
    EXPECT_EQ(a.timeoutMs, 2000);
    EXPECT_EQ(a.serialEndIn, vk::link::SerialEndIn::TermChar);
}
