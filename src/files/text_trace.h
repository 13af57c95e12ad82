#pragma once
// The text trace file: a file that begins with "Trigger"; line 7 holds the tab-separated column
// titles (time first), line 8 is skipped, every later line is one row: the time in seconds, then
// the values, tab-separated, with a comma or a point as decimal separator.
#include "files/decode_result.h"

#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace vk::files {

// A text trace always shows this many points; rows past the end of the file are 0.
inline constexpr int kTextTracePoints = 16384;
// The longest line of a text trace, line end (LF or CRLF) excluded.
inline constexpr std::size_t kTextTraceMaxLine = 199;
inline constexpr double kTextTraceGain = 10.0;

// Asks the user which value column to show (the column-choice dialog): receives the titles of the
// value columns (the first column, time, excluded) and returns the index of the chosen one.
// Without a chooser the first value column is taken.
using ColumnChooser = std::function<int(const std::vector<std::string>& titles)>;

// The titles of the value columns of a title line.
std::vector<std::string> textTraceColumns(std::string_view titleLine);

// Reads a text trace from `in` (positioned at the start of the file); only the lines it uses are
// read. Error 7 when the file has no value column, the chooser returns an index outside the
// columns, or a line read is longer than kTextTraceMaxLine (it is not read past that).
DecodeResult readTextTrace(std::istream& in, const ColumnChooser& chooseColumn);

} // namespace vk::files
