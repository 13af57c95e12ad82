// Dates against Python's datetime over 1970-2099 in both directions, then the program's own calendar
// where it parts from the Gregorian one (from March 2100), the 12-hour clock, and the checks callers
// use to refuse invalid input.
#include "shell/units/dates.h"

#include <QProcess>
#include <QString>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace vk::units;

namespace {

struct OracleMoment {
    std::int64_t stamp;
    CalendarTime fields;
};

std::vector<OracleMoment> oracleMoments() {
    QProcess p;
    p.start("/usr/bin/python3", {QString(VKDORAN_SOURCE_DIR) + "/tests/shell/units_dates_oracle.py"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    std::istringstream in(p.readAllStandardOutput().toStdString());
    std::vector<OracleMoment> out;
    OracleMoment m{};
    while (in >> m.stamp >> m.fields.year >> m.fields.month >> m.fields.day >> m.fields.hour >>
           m.fields.minute >> m.fields.second)
        out.push_back(m);
    return out;
}

CalendarTime at(int y, int mo, int d, int h, int mi, int s, bool pm = false) {
    return CalendarTime{y, mo, d, h, mi, s, pm};
}

} // namespace

TEST(UnitsDates, MatchPythonDatetimeFrom1970To2099) {
    const auto moments = oracleMoments();
    ASSERT_GT(moments.size(), 47000u) << "python3 oracle did not run";
    int failures = 0;
    for (const auto& m : moments) {
        const auto stamp = static_cast<std::uint32_t>(m.stamp);
        const CalendarTime got = FormatDate01011970(stamp, false);
        const auto back = ConversionDate01011970(m.fields);
        const bool ok = got == m.fields && back.has_value() && static_cast<std::uint32_t>(*back) == stamp &&
                        DateFieldsValid(m.fields.year, m.fields.month, m.fields.day, m.fields.hour,
                                        m.fields.minute, m.fields.second);
        if (!ok && ++failures <= 10) {
            ADD_FAILURE() << "stamp " << m.stamp << ": got " << got.year << '-' << got.month << '-' << got.day
                          << ' ' << got.hour << ':' << got.minute << ':' << got.second << ", back "
                          << (back ? static_cast<std::uint32_t>(*back) : 0u);
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(UnitsDates, KnownStamps) {
    struct Case {
        std::uint32_t stamp;
        CalendarTime fields;
    };
    const Case cases[] = {
        {0u, at(1970, 1, 1, 0, 0, 0)},
        {94694399u, at(1972, 12, 31, 23, 59, 59)}, // end of the first leap year
        {94694400u, at(1973, 1, 1, 0, 0, 0)},
        {68169600u, at(1972, 2, 29, 0, 0, 0)},
        {1078012800u, at(2004, 2, 29, 0, 0, 0)},
        {951782400u, at(2000, 2, 29, 0, 0, 0)},
        {2147483647u, at(2038, 1, 19, 3, 14, 7)},
        {2147483648u, at(2038, 1, 19, 3, 14, 8)},
        {4102444799u, at(2099, 12, 31, 23, 59, 59)},
        // Past 2099 the calendar keeps a leap day every fourth year: 2100 has a 29 February (the
        // Gregorian calendar has none), and every later date reads one day behind the Gregorian one.
        {4107456000u, at(2100, 2, 28, 0, 0, 0)},
        {4107542400u, at(2100, 2, 29, 0, 0, 0)},
        {4107628800u, at(2100, 3, 1, 0, 0, 0)}, // Gregorian: 2 March 2100
        {4294967295u, at(2106, 2, 6, 6, 28, 15)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDate01011970(c.stamp, false), c.fields) << c.stamp;
        const auto back = ConversionDate01011970(c.fields);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(static_cast<std::uint32_t>(*back), c.stamp) << c.stamp;
    }
    // A date after 19 January 2038 wraps to a negative signed value.
    EXPECT_EQ(ConversionDate01011970(2038, 1, 19, 3, 14, 8), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ConversionDate01011970(2106, 2, 6, 6, 28, 15), -1);
    EXPECT_EQ(ConversionDate01011970(2004, 2, 29, 0, 0, 0), 1078012800);
    EXPECT_EQ(ConversionDate01011970(1972, 12, 31, 23, 59, 59), 94694399);
}

TEST(UnitsDates, InverseOverTheWholeRange) {
    // Every stamp, not only those of 1970-2099, reads back through the inverse.
    for (std::uint64_t s = 0; s <= 0xFFFFFFFFu; s += 104729) { // a prime step: every time of day
        const auto stamp = static_cast<std::uint32_t>(s);
        const auto back = ConversionDate01011970(FormatDate01011970(stamp, false));
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(static_cast<std::uint32_t>(*back), stamp);
    }
}

TEST(UnitsDates, TwelveHourClock) {
    struct Case {
        std::uint32_t stamp;
        int hour;
        bool afternoon;
    };
    const Case cases[] = {
        {0u, 12, false},                   // midnight
        {1800u, 12, false},                // 00:30
        {11 * 3600 + 3599, 11, false},     // 11:59:59
        {1078012800u + 43200u, 12, true},  // noon of 29 February 2004
        {13 * 3600 + 5 * 60 + 7, 1, true}, // 13:05:07
        {23 * 3600 + 3599, 11, true},      // 23:59:59
        {94694399u, 11, true},
    };
    for (const auto& c : cases) {
        const CalendarTime t = FormatDate01011970(c.stamp, true);
        EXPECT_EQ(t.hour, c.hour) << c.stamp;
        EXPECT_EQ(t.afternoon, c.afternoon) << c.stamp;
        const CalendarTime t24 = FormatDate01011970(c.stamp, false);
        EXPECT_FALSE(t24.afternoon);
        EXPECT_EQ(t.minute, t24.minute);
        EXPECT_EQ(t.day, t24.day);
    }
    const CalendarTime noon = FormatDate01011970(1078012800u + 43200u, true);
    EXPECT_EQ(noon, at(2004, 2, 29, 12, 0, 0, true));
}

TEST(UnitsDates, OutOfRangeInput) {
    // The month indexes the table of month lengths: outside 1-12 the conversion is refused.
    EXPECT_EQ(ConversionDate01011970(2004, 0, 1, 0, 0, 0), std::nullopt);
    EXPECT_EQ(ConversionDate01011970(2004, 13, 1, 0, 0, 0), std::nullopt);
    EXPECT_EQ(ConversionDate01011970(2004, -7, 1, 0, 0, 0), std::nullopt);
    // Other fields are arithmetic only; huge ones still give a defined (wrapped) value.
    EXPECT_TRUE(ConversionDate01011970(std::numeric_limits<int>::max(), 12, std::numeric_limits<int>::max(),
                                       std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                                       std::numeric_limits<int>::max())
                    .has_value());

    struct Case {
        int y, mo, d, h, mi, s;
        bool valid;
    };
    const Case cases[] = {
        {2004, 2, 29, 0, 0, 0, true},    {2003, 2, 29, 0, 0, 0, false},     {2100, 2, 29, 0, 0, 0, true},
        {1970, 1, 1, 0, 0, 0, true},     {1969, 12, 31, 23, 59, 59, false}, {2106, 2, 6, 6, 28, 15, true},
        {2106, 2, 6, 6, 28, 16, false},  {2107, 1, 1, 0, 0, 0, false},      {2020, 4, 31, 0, 0, 0, false},
        {2020, 4, 30, 23, 59, 59, true}, {2020, 0, 1, 0, 0, 0, false},      {2020, 13, 1, 0, 0, 0, false},
        {2020, 1, 0, 0, 0, 0, false},    {2020, 1, 32, 0, 0, 0, false},     {2020, 1, 1, 24, 0, 0, false},
        {2020, 1, 1, 0, 60, 0, false},   {2020, 1, 1, 0, 0, 60, false},     {2020, 1, 1, -1, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFieldsValid(c.y, c.mo, c.d, c.h, c.mi, c.s), c.valid)
            << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi << ':' << c.s;
}

TEST(UnitsDates, WholeSecondsOfAComputedTime) {
    EXPECT_EQ(WholeSecondsStamp(0.0), 0u);
    EXPECT_EQ(WholeSecondsStamp(1.9), 1u);
    EXPECT_EQ(WholeSecondsStamp(-0.5), 0u);
    EXPECT_EQ(WholeSecondsStamp(1078012800.75), 1078012800u);
    EXPECT_EQ(WholeSecondsStamp(4294967295.9), 4294967295u);
    EXPECT_EQ(WholeSecondsStamp(4294967296.0), std::nullopt);
    EXPECT_EQ(WholeSecondsStamp(-1.0), std::nullopt);
    EXPECT_EQ(WholeSecondsStamp(1e300), std::nullopt);
    EXPECT_EQ(WholeSecondsStamp(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(WholeSecondsStamp(std::numeric_limits<double>::infinity()), std::nullopt);
}
