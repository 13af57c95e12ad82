#pragma once
// Calendar dates and durations of the cursors of a recorder window. A recording is shown as
// consecutive pages; each page record gives its start and end times (seconds since 1970) and its
// sample count. Positions and point indexes count samples from the start of the recording.
//
// Whatever cannot be dated (no page records, a page size of 0, a position past the last page
// record, a time outside the stamps) reads "-------------": nothing is read outside the records.
#include <cstdint>
#include <span>
#include <string>

namespace vk::shell::display {

struct RecorderPage {
    std::uint32_t startTime = 0; // seconds since 1970
    std::uint32_t blockTime = 0; // end of the page, seconds since 1970
    std::int32_t blockLength = 0;
};

// Cursor 1 on point `index`: month/day/year with AM or PM when `usDates`, else day/month/year on a
// 24-hour clock; the seconds carry 3 decimals (4 or 5 for fine 50000-sample pages). Pages other than
// 100000, 50000 and 2500 samples start with the page number: "3 - 14/07/2011 ...".
std::string recorderPointDate(std::span<const RecorderPage> pages, double secondsPerPoint, long long index,
                              bool usDates);

// A delta cursor at position x (negative positions count as 0), always with milliseconds. Pages of
// 250 samples have ten page records: from the eleventh page on the date reads "-------------".
std::string recorderCursorDate(std::span<const RecorderPage> pages, double secondsPerPoint, double x,
                               bool usDates);

// dX between delta cursors at x1 and x2 (negative positions count as 0, as in their dates):
// "dX = [days ]hh:mm:ss.mmm". The sample distance is in seconds for the page sizes 50000, 2500,
// 100000, 500 and 250, and taken as seconds as it is for any other page size.
std::string recorderDuration(std::span<const RecorderPage> pages, double secondsPerPoint, double x1,
                             double x2);

} // namespace vk::shell::display
