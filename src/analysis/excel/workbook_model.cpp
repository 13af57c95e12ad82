/*
 * Keeps a sheet's cells by column, as two vectors of equal length for kinds and values, with the
 * texts apart in a map keyed by row and column. The setters reach their cell through column(),
 * which checks the address, grows both vectors together and raises the row count. Reading never
 * grows anything: an address that was not set answers as empty, zero or an empty text.
 */
#include "analysis/excel/workbook_model.h"

#include <cmath>
#include <stdexcept>

namespace vk::analysis::excel {

namespace {
// text() returns a reference, so the answer for a cell without text has to outlive the call.
const std::string kNoText;
} // namespace

Sheet::Column& Sheet::column(int row, int col) {
    if (row < 1 || col < 1 || col > kColumnCount) throw std::out_of_range("cell outside the sheet");
    auto& c = columns_[static_cast<std::size_t>(col - 1)];
    const auto need = static_cast<std::size_t>(row);
    // Growing may move the vectors, which invalidates spans handed out earlier by kinds() and
    // numbers().
    if (c.kinds.size() < need) {
        c.kinds.resize(need, Kind::Empty);
        c.values.resize(need, 0.0);
    }
    rows_ = std::max(rows_, row);
    return c;
}

const Sheet::Column* Sheet::find(int row, int col) const {
    if (row < 1 || col < 1 || col > kColumnCount) return nullptr;
    const auto& c = columns_[static_cast<std::size_t>(col - 1)];
    return static_cast<std::size_t>(row) <= c.kinds.size() ? &c : nullptr;
}

void Sheet::setNumber(int row, int col, double value) {
    auto& c = column(row, col);
    auto& kind = c.kinds[static_cast<std::size_t>(row - 1)];
    // A replaced text is dropped, so the map holds entries only for cells whose kind is Text.
    if (kind == Kind::Text) texts_.erase({row, col});
    kind = Kind::Number;
    c.values[static_cast<std::size_t>(row - 1)] = value;
}

void Sheet::setText(int row, int col, std::string text) {
    auto& c = column(row, col);
    c.kinds[static_cast<std::size_t>(row - 1)] = Kind::Text;
    texts_[{row, col}] = std::move(text);
}

void Sheet::setDate(int row, int col, DateCell date) {
    auto& c = column(row, col);
    auto& kind = c.kinds[static_cast<std::size_t>(row - 1)];
    if (kind == Kind::Text) texts_.erase({row, col});
    kind = Kind::Date;
    // 10 seconds and 250 milliseconds are stored as 10.25; date() splits that into 10 and 250,
    // rounding because most fractions are not exact in binary.
    c.values[static_cast<std::size_t>(row - 1)] = double(date.seconds) + date.milliseconds / 1000.0;
}

Sheet::Kind Sheet::kind(int row, int col) const {
    const auto* c = find(row, col);
    return c ? c->kinds[static_cast<std::size_t>(row - 1)] : Kind::Empty;
}

double Sheet::number(int row, int col) const {
    const auto* c = find(row, col);
    return c ? c->values[static_cast<std::size_t>(row - 1)] : 0.0;
}

const std::string& Sheet::text(int row, int col) const {
    const auto it = texts_.find({row, col});
    return it == texts_.end() ? kNoText : it->second;
}

DateCell Sheet::date(int row, int col) const {
    const double v = number(row, col);
    const double whole = std::floor(v);
    return {static_cast<std::uint32_t>(whole), static_cast<int>(std::lround((v - whole) * 1000.0)) % 1000};
}

std::span<const Sheet::Kind> Sheet::kinds(int col) const {
    if (col < 1 || col > kColumnCount) return {};
    return columns_[static_cast<std::size_t>(col - 1)].kinds;
}

std::span<const double> Sheet::numbers(int col) const {
    if (col < 1 || col > kColumnCount) return {};
    return columns_[static_cast<std::size_t>(col - 1)].values;
}

} // namespace vk::analysis::excel
