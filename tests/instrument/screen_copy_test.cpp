// Screen copies of the KT5833 and KT7833 families as drawings: legends, marks, traces, and what a
// failed trace read leaves out.
#include "instrument/kt5833/dvkt5833.h"
#include "instrument/kt7833/dvkt7833.h"
#include "instrument/kt7833/register_frame.h"
#include "instrument/screen_copy/screen_drawing.h"
#include "instrument_fixture.h"
#include "platform/text/format.h"

#include <gtest/gtest.h>

using namespace vk::instrument;
using vk::link::FakeDevice;

TEST(ScreenDrawing, LegendsAndMarks) {
    struct Case {
        double secondsPerPoint, voltsPerUnit;
        bool uncal;
        std::string text;
    };
    for (const auto& c :
         {Case{1e-5, 0.002, false, "CH1  50mV  1mS"}, Case{2e-9, 0.004, false, "CH1  0.1V  0.2µS"},
          Case{0.01, 40, false, "CH1   1kV  1S"}, Case{5e-10, 0.0008, true, "CH1 >20mV  50nS"},
          Case{2e-3, 0.08, false, "CH1  2V     200mS"}, Case{1e-8, 0.2, false, "CH1  5V     1µS"}})
        EXPECT_EQ(FormatEchelle(1, c.secondsPerPoint, c.voltsPerUnit, c.uncal), c.text);
    EXPECT_EQ(positionMark(0, 24), (ScreenMark{3, 222}));
    EXPECT_EQ(positionMark(1, 226), (ScreenMark{4, 0}));
    EXPECT_EQ(positionMark(1, 125), (ScreenMark{8, 111}));
    EXPECT_EQ(positionMark(0, 225), (ScreenMark{7, 0}));
}

namespace {
std::string registerLine(int address, int value) {
    return kt7833::kAck + kt7833::writeRequest(address, value) + kt7833::kReplyEnd;
}

std::string traceReply(int n, int announced) {
    std::string r =
        std::string(1, kt7833::kAck) + kt7833::kStx + "0300" + vk::text::fmtIntZeroPad(announced, 4);
    for (int i = 0; i < n; ++i)
        r += vk::text::fmtIntZeroPad(100 + i % 50, 3);
    return r + "0000" + kt7833::kEtx + kt7833::kReplyEnd;
}

class ScreenCopyTest : public vk::testing::InstrumentTest {
protected:
    std::shared_ptr<FakeDevice> device_ = std::make_shared<FakeDevice>();
    std::unique_ptr<vk::link::Session> session_ = vk::link::makeFakeSession(device_);
};
} // namespace

TEST_F(ScreenCopyTest, KT7833ChannelsAndAFailedTraceRead) {
    using kt7833::readRequest;
    using kt7833::writeRequest;
    // Both channels shown, no stored trace, CH1 inverted (function 4), time base 10 (10 µs).
    device_->expect(readRequest(3), registerLine(3, 0))
        .expect(readRequest(13), registerLine(13, 10))
        .expect(readRequest(28), registerLine(28, 255))
        .expect(readRequest(21), registerLine(21, 10))
        .expect(readRequest(151), registerLine(151, 4))
        .expect(readRequest(5), registerLine(5, 3))
        .expect(readRequest(131), registerLine(131, 1))
        .expect(readRequest(7), registerLine(7, 300))
        .expect(writeRequest(300, 1), traceReply(4, 9)) // announces 9, holds 4
        .expect(readRequest(15), registerLine(15, 2))
        .expect(readRequest(133), registerLine(133, 0))
        .expect(readRequest(17), registerLine(17, 187))
        .expect(writeRequest(300, 2), "", vk::link::kErrorIo);
    ScreenDrawing d;
    EXPECT_EQ(dvKT7833_screenCopy(*session_, d), vk::link::kErrorIo);
    EXPECT_TRUE(device_->scriptDone());
    ASSERT_EQ(d.lines.size(), 2u);
    // CH1 only: four points, X centred, Y mirrored (255 - sample - 127).
    ASSERT_EQ(d.plots.size(), 1u);
    EXPECT_EQ(d.plots[0].x, (std::vector<std::int16_t>{-2, -1, 0, 1}));
    EXPECT_EQ(d.plots[0].y, (std::vector<std::int16_t>{28, 27, 26, 25}));
    ASSERT_EQ(d.legends.size(), 1u);
    EXPECT_EQ(d.legends[0], (ScreenLegend{5, "CH1  0.1V  10µS"}));
    // Inverted position 374 - 300 = 74, on the display 312 - 74 = 238: above the screen.
    EXPECT_EQ(d.marks, (std::vector<ScreenMark>{{3, 0}}));
}

TEST_F(ScreenCopyTest, KT5833SecondChannelAloneIsReadAsS1) {
    vk::instrument::instrumentGlobals().SetUp.FamilyCode = 'A';
    const std::string samples(1000, '\x82');
    const std::string reply =
        "(ADIF=S1 ( STD(VERSION 1992.0) DIM=X( TYPE IMPL SCALE 1.0E-6 SIZE 1000) DIM=Y( TYPE "
        "EXPL SCALE 4.0E-3 OFFSET 100 SIZE 255) DATA( CURVE( VAL#41000" +
        samples + "\n)))\n";
    device_->expect(":INIT:CONT?\n", "ON\n")
        .expect(":ACQ:MODE?\n", "REFR\n")
        .expect(":ABOR\n")
        .expect(":FORM:DATA INT;:FORM:DINT ON;:TRAC:CAT?\n", "CH1,CH2,S1\n")
        .expect(":DISP:MODE?\n", "CH2\n")
        .expect(":INIT:CONT?\n", "OFF\n")
        .expect(":FORM:DATA INT;:FORM:DINT ON;:TRAC:CAT?\n", "CH1,CH2,S1\n")
        .expect(":TRACE:DATA? S1\n", reply)
        .expect("*ESR?\n", "0\n")
        .expect(":INIT:CONT ON\n");
    ScreenDrawing d;
    EXPECT_EQ(dvKT5833_screenCopy(*session_, d), vk::link::kSuccess);
    EXPECT_TRUE(device_->scriptDone());
    ASSERT_EQ(d.plots.size(), 1u);
    EXPECT_EQ(d.plots[0].x.front(), -500);
    EXPECT_EQ(d.plots[0].x.back(), 499);
    EXPECT_EQ(d.plots[0].y[10], 5);
    EXPECT_EQ(d.legends, (std::vector<ScreenLegend>{{6, "CH2  0.1V  0.1mS"}}));
    EXPECT_EQ(d.marks, (std::vector<ScreenMark>{{8, 138}}));
}
