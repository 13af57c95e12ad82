/*
 * Turns a range of a sheet's rows into worksheet XML appended to the caller's string, and works
 * out the range that the cells occupy. appendSheetRows takes the column views once, walks the rows
 * in ascending order and sends each cell, by its kind, to the number or the text helper, which
 * write the cell reference and then the value. The sheet is only read and no state survives a
 * call, so threads can format different ranges at once into strings of their own. Consecutive
 * ranges joined in order give the same XML as one call over all the rows.
 */
#include "analysis/excel/sheet_rows.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>

namespace vk::analysis::excel {

namespace {

// Excel's serial date of 1 January 1970.
constexpr double kSerialOf1970 = 25569.0;
constexpr double kSecondsPerDay = 86400.0;
// printf's %.16G writes a number in exponent form when its decimal exponent is below -4 or at
// least 16; readers accept both forms, and the workbook library writes numbers that way.
constexpr int kLowestPlainExponent = -4;
constexpr int kFirstExponentForm = 16;
// What a cell shows for a number Excel cannot hold (not a number, infinite).
constexpr std::string_view kNumberError = "#NUM!";

// Holds for columns 1 to 26 only, which covers the 15 columns of a sheet: column 3 gives 'A' + 2,
// the letter C.
char columnLetter(int column) {
    return static_cast<char>('A' + column - 1);
}

// Sixteen characters hold any 32-bit value (at most 11, with the sign), so the error code of
// to_chars is not looked at.
void appendInteger(std::string& xml, int value) {
    std::array<char, 16> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    xml.append(buffer.data(), end);
}

void appendReference(std::string& xml, int row, int column) {
    xml += columnLetter(column);
    appendInteger(xml, row);
}

// Counts UTF-8 code points by skipping continuation bytes, those of the form 10xxxxxx. An é is the
// two bytes C3 A9 and counts once.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

// Carriage return is left out because appendCellText writes it as _x000D_, so it never stands raw
// at either end of a cell's text.
bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// The quote opened for the cell reference stays open until one of the later strings closes it, so
// each of them has to begin with a quote. Style 0 is the default and is not written.
void appendNumberCell(std::string& xml, int row, int column, double value, int style) {
    xml += "<c r=\"";
    appendReference(xml, row, column);
    if (style != 0) {
        xml += "\" s=\"";
        appendInteger(xml, style);
    }
    if (!std::isfinite(value)) {
        xml += "\" t=\"e\"><v>";
        xml += kNumberError;
    } else {
        xml += "\"><v>";
        appendCellNumber(xml, value);
    }
    xml += "</v></c>";
}

// The length is checked before anything is appended and on the unescaped text, so escapes do not
// count towards the limit.
bool appendTextCell(std::string& xml, int row, int column, const std::string& text) {
    if (characterCount(text) > kMaxCellCharacters) return false;
    xml += "<c r=\"";
    appendReference(xml, row, column);
    xml += "\" t=\"inlineStr\"><is><t";
    // Remembers where the opening tag can still take an attribute. Whether one is needed is known
    // once the text stands behind it, and testing the escaped text is enough because no escape
    // begins or ends with white space.
    const std::size_t mark = xml.size();
    xml += '>';
    appendCellText(xml, text);
    // Leading or trailing white space is kept only when the element says so.
    if (isXmlSpace(xml[mark + 1]) || isXmlSpace(xml.back())) xml.insert(mark, " xml:space=\"preserve\"");
    xml += "</t></is></c>";
    return true;
}

} // namespace

void appendCellNumber(std::string& xml, double value) {
    // Shortest round trip: 16 digits would turn the largest double into infinity and lose the last
    // digit of others.
    std::array<char, 32> buffer{};
    // The value must be finite: the text for infinity or not-a-number has no exponent to find.
    // appendNumberCell sorts those out first.
    char* const first = buffer.data();
    char* end = std::to_chars(first, first + buffer.size(), value, std::chars_format::scientific).ptr;
    char* const e = std::find(first, end, 'e');
    int exponent = 0;
    // from_chars does not accept a leading plus sign, hence the skip. 0.00012 comes out as
    // 1.2e-04, exponent -4, and is written again as 0.00012; 1.5e-07 has exponent -7 and only gets
    // a capital E.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    if (exponent >= kLowestPlainExponent && exponent < kFirstExponentForm)
        end = std::to_chars(first, first + buffer.size(), value, std::chars_format::fixed).ptr;
    else
        *e = 'E';
    xml.append(first, end);
}

void appendCellText(std::string& xml, std::string_view text) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            xml += "&amp;";
            break;
        case '<':
            xml += "&lt;";
            break;
        case '>':
            xml += "&gt;";
            break;
        default:
            // The comparison is made on the unsigned byte, so the bytes of multi-byte UTF-8
            // characters (80 and up) pass through unchanged. A carriage return, 0D, splits into
            // the digits 0 and D.
            if (u < 0x20U && c != '\t' && c != '\n') {
                xml += "_x00";
                xml += hex[u >> 4U];
                xml += hex[u & 0xFU];
                xml += '_';
            } else {
                xml += c;
            }
        }
    }
}

bool appendSheetRows(std::string& xml, const Sheet& sheet, int first, int last, int dateStyle) {
    std::array<std::span<const Sheet::Kind>, kColumnCount> kinds;
    std::array<std::span<const double>, kColumnCount> numbers;
    for (int col = 1; col <= kColumnCount; ++col) {
        kinds[static_cast<std::size_t>(col - 1)] = sheet.kinds(col);
        numbers[static_cast<std::size_t>(col - 1)] = sheet.numbers(col);
    }
    for (int row = first; row <= last; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        const std::size_t rowStart = xml.size();
        xml += "<row r=\"";
        appendInteger(xml, row);
        xml += "\">";
        const std::size_t cellsStart = xml.size();
        for (int col = 1; col <= kColumnCount; ++col) {
            const auto& k = kinds[static_cast<std::size_t>(col - 1)];
            // Columns end at their own last cell, so a short one has nothing to read in the lower
            // rows.
            if (i >= k.size()) continue;
            const double value = numbers[static_cast<std::size_t>(col - 1)][i];
            switch (k[i]) {
            case Sheet::Kind::Empty:
                break;
            case Sheet::Kind::Number:
                appendNumberCell(xml, row, col, value, 0);
                break;
            case Sheet::Kind::Date:
                // Seconds become days on top of the serial of 1970: 129600 seconds are 1.5 days
                // and give 25570.5, noon on 2 January 1970.
                appendNumberCell(xml, row, col, kSerialOf1970 + value / kSecondsPerDay, dateStyle);
                break;
            case Sheet::Kind::Text: {
                const std::string& text = sheet.text(row, col);
                if (!text.empty() && !appendTextCell(xml, row, col, text)) return false;
                break;
            }
            }
        }
        // Nothing was added since the row's opening tag, so the string is cut back to where the
        // row began.
        if (xml.size() == cellsStart)
            xml.resize(rowStart); // a row without cells is not written
        else
            xml += "</row>";
    }
    return true;
}

// Skips empty cells and empty texts just as appendSheetRows does, so the range matches what is
// written. A number in B3 and a text in D1 give B1:D3, although neither corner holds a cell.
std::string sheetDimension(const Sheet& sheet) {
    int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
    for (int col = 1; col <= kColumnCount; ++col) {
        const auto kinds = sheet.kinds(col);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (kinds[i] == Sheet::Kind::Empty) continue;
            if (kinds[i] == Sheet::Kind::Text && sheet.text(static_cast<int>(i) + 1, col).empty()) continue;
            const int row = static_cast<int>(i) + 1;
            firstRow = firstRow == 0 ? row : std::min(firstRow, row);
            lastRow = std::max(lastRow, row);
            // Columns are visited in ascending order, so the first hit is the leftmost column and
            // the latest hit the rightmost.
            firstCol = firstCol == 0 ? col : firstCol;
            lastCol = col;
        }
    }
    if (firstRow == 0) return "A1";
    std::string ref;
    appendReference(ref, firstRow, firstCol);
    if (firstRow == lastRow && firstCol == lastCol) return ref;
    ref += ':';
    appendReference(ref, lastRow, lastCol);
    return ref;
}

} // namespace vk::analysis::excel
