#pragma once
// The cells of a sheet as the XML rows of a worksheet part (inline texts, numbers in the shortest
// form that reads back as the same number, dates as serial days in the date style), a range of
// rows at a time so that several threads can write one sheet.
#include "analysis/excel/workbook_model.h"

#include <string>

namespace vk::analysis::excel {

// Excel's limit on the characters of one cell.
inline constexpr std::size_t kMaxCellCharacters = 32767;

// Appends rows first..last (counted from 1, both included) of the sheet to xml: each row that has
// a cell as <row r="N">...</row>. Empty texts write no cell. dateStyle is the style number of the
// date format. Returns false, xml then incomplete, when a text exceeds kMaxCellCharacters.
bool appendSheetRows(std::string& xml, const Sheet& sheet, int first, int last, int dateStyle);

// The range the cells take, as the worksheet's dimension ("A1" for a sheet without cells).
std::string sheetDimension(const Sheet& sheet);

// A finite number as a cell value: the fewest significant digits that read back as the same
// double, laid out as printf's %.16G lays out a number (exponent form "1.5E-07" below 1E-04 and
// from 1E+16 on, plain digits between).
void appendCellNumber(std::string& xml, double value);

// A text as the content of an inline text element: &, < and > escaped, control characters other
// than tab and line feed written _xHHHH_.
void appendCellText(std::string& xml, std::string_view text);

} // namespace vk::analysis::excel
