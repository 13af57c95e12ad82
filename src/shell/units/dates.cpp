#include "shell/units/dates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vk::units {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kSecondsPerYear = 365 * kSecondsPerDay; // 31536000
constexpr std::int64_t kLargestStamp = std::numeric_limits<std::uint32_t>::max();

bool isLeapYear(std::int64_t year) {
    return year % 4 == 0;
}

// Month lengths; index 0 holds 0, index m is month m.
constexpr std::array<int, 13> kMonthLength = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int monthLength(std::int64_t year, int month) {
    return (month == 2 && isLeapYear(year)) ? 29 : kMonthLength[static_cast<std::size_t>(month)];
}

std::int64_t secondsSince1970(std::int64_t year, int month, std::int64_t day, std::int64_t hour,
                              std::int64_t minute, std::int64_t second) {
    std::int64_t days = day - 1;
    for (int m = 1; m < month; ++m)
        days += monthLength(year, m);
    const std::int64_t n = (year - 1970 + 1) / 4 + (year - 1970) * 365 + days;
    return (n * 24 + hour) * 3600 + minute * 60 + second;
}

} // namespace

CalendarTime FormatDate01011970(std::uint32_t stamp, bool twelveHour) {
    // Days before each month; entry 12 is the length of the year.
    std::array<std::int64_t, 13> before = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

    std::int64_t s = stamp;
    std::int64_t y = s / kSecondsPerYear;
    s -= y * kSecondsPerYear;
    // Leap days before year y (years since 1970): 1972 is the first leap year.
    if (s < ((y + 1) / 4) * kSecondsPerDay) {
        y -= 1;
        s += kSecondsPerYear;
    }
    s -= ((y + 1) / 4) * kSecondsPerDay;
    if ((y + 2) % 4 == 0)
        for (std::size_t m = 2; m < before.size(); ++m)
            before[m] += 1;

    CalendarTime t;
    t.year = static_cast<int>(y + 1970);
    const std::int64_t d = s / kSecondsPerDay;
    s -= d * kSecondsPerDay;
    std::int64_t day = d + 1;
    std::size_t month = 1;
    while (month < 12 && day > before[month])
        ++month;
    if (month > 1) day -= before[month - 1];
    t.month = static_cast<int>(month);
    t.day = static_cast<int>(day);

    const std::int64_t hour = s / 3600;
    t.hour = static_cast<int>(hour);
    t.minute = static_cast<int>((s - hour * 3600) / 60);
    t.second = static_cast<int>(s % 60);

    if (twelveHour) {
        if (t.hour == 0) {
            t.hour = 12;
        } else if (t.hour >= 12) {
            t.afternoon = true;
            if (t.hour > 12) t.hour -= 12;
        }
    }
    return t;
}

std::optional<std::int32_t> ConversionDate01011970(int year, int month, int day, int hour, int minute,
                                                   int second) {
    if (month < 1 || month > 12) return std::nullopt;
    const std::int64_t seconds = secondsSince1970(year, month, day, hour, minute, second);
    // Kept as a signed 32-bit value: the low 32 bits, read as two's complement.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(seconds));
}

std::optional<std::int32_t> ConversionDate01011970(const CalendarTime& t) {
    return ConversionDate01011970(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

bool DateFieldsValid(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1970 || month < 1 || month > 12) return false;
    if (day < 1 || day > monthLength(year, month)) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    const std::int64_t seconds = secondsSince1970(year, month, day, hour, minute, second);
    return seconds >= 0 && seconds <= kLargestStamp;
}

std::optional<std::uint32_t> WholeSecondsStamp(double seconds) {
    if (!std::isfinite(seconds) || seconds <= -1.0 || seconds >= static_cast<double>(kLargestStamp) + 1.0)
        return std::nullopt;
    return static_cast<std::uint32_t>(std::max(0.0, std::trunc(seconds)));
}

} // namespace vk::units
