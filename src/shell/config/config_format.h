#pragma once
// vkdoran.ini as text: the writer of the whole file, the tolerant reader and the exit update.
//
// Layout, one item per line (285 lines):
//   1        "<premInstall> <saveOnExit>"      (the whole-file writer always stores saveOnExit 1)
//   2        Excel working folder
//   3-12     the ten display colours, decimal 0xRRGGBB
//   13       "<langue> <FormatDate>"
//   14       IdRessource
//   15-18    the four resource strings (GPIB, RS-232, Ethernet, USB), one word each
//   19-23    main window top, left, height, width, zoom state
//   24       "<Impress0> <Impress1>"
//   25-276   the 252 persistence palette colours, decimal
//   277      "***"
//   278-285  the eight recent files ("__n path") or empty lines
#include "shell/config/config_data.h"

#include <string>
#include <string_view>

namespace vk::shell::config {

enum class ReadStatus {
    Valid,      // lines 13 to 23 complete; everything readable was taken
    Unreadable, // the file is missing or cannot be opened
    Short,      // lines 13 to 23 incomplete: nothing was taken
};

// The placement stored for the main window: a maximised or minimised window stores
// 30, 10, 400, 610 with its zoom state; a normal one its own geometry with zoom state 0.
MainGeometry storedGeometry(const MainGeometry& live);

// The whole file. data.main is the main window's live geometry and zoom state.
std::string configText(const ConfigData& data);

// Reads a file's text into data. A leading UTF-8 byte-order mark is skipped. Lines end with LF or
// CRLF; text fields are cut to 299 bytes; a resource string without its interface's form and an
// out-of-range language, date format or interface take their defaults; a recent entry shorter
// than its "__n " prefix is empty; palette and recent entries that cannot be read keep the values
// data had. On Short, data is untouched.
ReadStatus parseConfig(std::string_view text, ConfigData& data);

// The exit update with the save switch off: the old text with its first line replaced by "1 0"
// (a byte-order mark before it goes too) and the eight lines after the "***" marker replaced by
// the recent entries; everything after them is dropped. Without a marker, one is appended with
// the entries. Each new line takes the old file's line end (CRLF when its first line had one).
std::string exitUpdateText(std::string_view oldText, const std::array<std::string, kRecentCount>& nom);

} // namespace vk::shell::config
