#pragma once
// The workbook an export builds before it is written out: two sheets of cells addressed by row and
// column counted from 1 (as the spreadsheet counts them), each cell a number, a text or a date.
// Cells may be set in any order; the file writer reads them back row by row.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vk::analysis::excel {

// Columns A to O.
inline constexpr int kColumnCount = 15;
inline constexpr int kSheetCount = 2;

// A date cell: seconds since 1970 and milliseconds, shown day/month/year with a 24-hour time.
struct DateCell {
    std::uint32_t seconds = 0;
    int milliseconds = 0;
};

class Sheet {
public:
    enum class Kind : std::uint8_t { Empty, Number, Text, Date };

    void setNumber(int row, int column, double value);
    void setText(int row, int column, std::string text);
    void setDate(int row, int column, DateCell date);

    // Rows used (the highest row set).
    int rowCount() const { return rows_; }
    Kind kind(int row, int column) const;
    double number(int row, int column) const;
    const std::string& text(int row, int column) const;
    DateCell date(int row, int column) const;

    // A whole column for the writer, row 1 first: the kinds of its cells and their numbers (dates
    // as seconds + milliseconds / 1000). Both end at the column's last cell set.
    std::span<const Kind> kinds(int column) const;
    std::span<const double> numbers(int column) const;

    std::string name;     // empty: the writer's default name
    bool visible = false; // shown as the active sheet

private:
    struct Column {
        std::vector<Kind> kinds;
        std::vector<double> values; // numbers; dates as seconds + milliseconds / 1000
    };
    Column& column(int row, int column);
    const Column* find(int row, int column) const;

    std::array<Column, kColumnCount> columns_{};
    std::map<std::pair<int, int>, std::string> texts_;
    int rows_ = 0;
};

struct Workbook {
    std::array<Sheet, kSheetCount> sheets{};
};

} // namespace vk::analysis::excel
