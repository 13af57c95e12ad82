#pragma once
// Time stamps as seconds since 1 January 1970, 00:00:00, and their calendar fields.
//
// The calendar is the program's own: every year divisible by 4 is a leap year (no century rule) and
// there are no time zones. It agrees with the Gregorian calendar up to 28 February 2100; the largest
// stamp, 4294967295, reads 6 February 2106, 06:28:15. All arithmetic is 64-bit; the only 32-bit
// values are the stamps themselves, converted explicitly. Pure functions.
#include <cstdint>
#include <optional>

namespace vk::units {

struct CalendarTime {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
    int hour = 0;  // 0 to 23, or 1 to 12 on a 12-hour clock
    int minute = 0;
    int second = 0;
    bool afternoon = false; // set only on a 12-hour clock, for hours from noon on

    bool operator==(const CalendarTime&) const = default;
};

// Splits a stamp into calendar fields. With `twelveHour`, midnight reads 12 (morning) and noon reads
// 12 with the afternoon flag; hours after noon are reduced by 12.
CalendarTime FormatDate01011970(std::uint32_t seconds, bool twelveHour);

// The inverse, for 24-hour fields: the stamp as a signed 32-bit value (a date after 19 January 2038
// wraps to a negative value, which reads back correctly when kept unsigned). nullopt when the month
// is not 1 to 12. Other fields are taken as they are: callers refuse invalid dates with
// DateFieldsValid first.
std::optional<std::int32_t> ConversionDate01011970(int year, int month, int day, int hour, int minute,
                                                   int second);
std::optional<std::int32_t> ConversionDate01011970(const CalendarTime& t);

// True when the 24-hour fields name a moment that exists in the program's calendar and that a stamp
// can hold (1 January 1970, 00:00:00 to 6 February 2106, 06:28:15).
bool DateFieldsValid(int year, int month, int day, int hour, int minute, int second);

// The whole seconds (truncated) of a time computed in floating point, when a stamp can hold them;
// nullopt for values that are not finite, negative beyond rounding, or past the largest stamp.
std::optional<std::uint32_t> WholeSecondsStamp(double seconds);

} // namespace vk::units
