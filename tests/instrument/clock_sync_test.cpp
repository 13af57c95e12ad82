// The clock check of Pavona IV instruments on the fake session, with the fake clock's wall time.
#include "instrument/clock_sync.h"
#include "instrument_fixture.h"

#include <ctime>
#include <gtest/gtest.h>

using namespace vk::instrument;
using Writes = std::vector<std::string>;

namespace {

// Local time of the instrument's answers below, as the C library converts it (the oracle).
std::int64_t localEpoch(int y, int mo, int d, int h, int mi, int s) {
    // The C structure counts years from 1900 and months from 0. A tm_isdst of -1 lets mktime work
    // out daylight saving time for the date itself.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

class ClockSyncTest : public vk::testing::InstrumentTest {
protected:
    // Connects a new fake device with fixed answers to the three questions of the check. The
    // replies are given as raw text, so tests can pass malformed ones.
    std::shared_ptr<vk::link::FakeDevice> instrumentAt(const std::string& date, const std::string& time,
                                                       const std::string& mode = "SCOP") {
        auto device = connectFake();
        device->answer("DEV:MOD?\r", mode + "\n\r")
            .answer("SYST:DATE?\r", date + "\n\r")
            .answer("SYST:TIME?\r", time + "\n\r");
        return device;
    }
    // The writes of a check that changes nothing; comparing with this list also proves that no
    // setting command followed.
    const Writes queries{"DEV:MOD?\r", "SYST:DATE?\r", "SYST:TIME?\r"};
};

} // namespace

// The values count from 1970 without a time zone, so they hold on any machine. 2000 is a leap year
// and 2023 is not, and impossible dates or hours give no value.
TEST(CalendarSeconds, AgreesWithPythonDatetime) {
    EXPECT_EQ(calendarSeconds(2024, 3, 5, 14, 30, 0), 1709649000);
    EXPECT_EQ(calendarSeconds(1970, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(calendarSeconds(2000, 2, 29, 23, 59, 59), 951868799);
    EXPECT_EQ(calendarSeconds(2099, 12, 31, 0, 0, 0), 4102358400);
    EXPECT_FALSE(calendarSeconds(2023, 2, 29, 0, 0, 0));
    EXPECT_FALSE(calendarSeconds(2024, 13, 1, 0, 0, 0));
    EXPECT_FALSE(calendarSeconds(2024, 1, 1, 24, 0, 0));
}

// The limit of 60 seconds is inclusive and works in both directions: the PC clock may be ahead or
// behind. The offset is added to the PC side while the instrument's answers stay fixed.
TEST_F(ClockSyncTest, SixtySecondsApartAsksNothingSixtyOneAsks) {
    const auto instrument = localEpoch(2024, 3, 5, 14, 30, 0);
    for (const int offset : {60, -60, 0}) {
        auto device = instrumentAt("2024,3,5", "14,30,0");
        fakeClock_.setWallSeconds(instrument + offset);
        SetSystemDateTime(*instrumentGlobals().session);
        EXPECT_FALSE(called("confirmClockSync")) << offset;
        EXPECT_EQ(device->writes(), queries) << offset;
    }
    for (const int offset : {61, -61, 86400}) {
        // Forgets the question asked in the previous round, which would otherwise satisfy the
        // check below.
        calls_.clear();
        auto device = instrumentAt("2024,3,5", "14,30,0");
        fakeClock_.setWallSeconds(instrument + offset);
        SetSystemDateTime(*instrumentGlobals().session);
        EXPECT_TRUE(called("confirmClockSync")) << offset;
        EXPECT_EQ(device->writes(), queries) << offset; // the user said No
    }
}

TEST_F(ClockSyncTest, YesSetsTheTimeThenTheDateFromThePcClock) {
    // The clocks are 61 seconds apart, just enough for the question to be asked. The values are
    // written without leading zeros, so one second is 1.
    answerYes_ = true;
    auto device = instrumentAt("2024,3,5", "14,30,0");
    fakeClock_.setWallSeconds(localEpoch(2024, 3, 5, 14, 31, 1));
    SetSystemDateTime(*instrumentGlobals().session);
    Writes expected = queries;
    expected.push_back("SYST:TIME 14,31,1\r");
    expected.push_back("SYST:DATE 2024,3,5\r");
    EXPECT_EQ(device->writes(), expected);
}

TEST_F(ClockSyncTest, LoggerModeOrUnreadableClocksEndTheCheck) {
    // The PC clock is years ahead of all four instruments, so a check that went on would certainly
    // ask.
    fakeClock_.setWallSeconds(localEpoch(2030, 1, 1, 0, 0, 0));
    auto logger = instrumentAt("2024,3,5", "14,30,0", "LOG");
    SetSystemDateTime(*instrumentGlobals().session);
    EXPECT_EQ(logger->writes(), Writes{"DEV:MOD?\r"});
    // A mode reply that is no mode (a late date) ends the check too.
    auto late = instrumentAt("2024,3,5", "14,30,0", "2024,3,5");
    SetSystemDateTime(*instrumentGlobals().session);
    EXPECT_EQ(late->writes(), Writes{"DEV:MOD?\r"});
    // Here the mode is right but the date cannot be used: first it is no date at all, then 30
    // February, which has the right form but does not exist.
    auto garbled = instrumentAt("DATE?", "14,30,0");
    SetSystemDateTime(*instrumentGlobals().session);
    auto impossible = instrumentAt("2024,2,30", "14,30,0");
    SetSystemDateTime(*instrumentGlobals().session);
    EXPECT_FALSE(called("confirmClockSync"));
}
