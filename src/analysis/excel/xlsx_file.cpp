#include "analysis/excel/xlsx_file.h"

#include "platform/paths/paths.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <span>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <xlsxwriter.h>

namespace vk::analysis::excel {

namespace fs = std::filesystem;

namespace {

// Excel's serial date of 1 January 1970.
constexpr double kSerialOf1970 = 25569.0;
constexpr double kSecondsPerDay = 86400.0;

struct WorkbookCloser {
    void operator()(lxw_workbook* wb) const {
        if (wb) workbook_close(wb);
    }
};

// Writes the cells row by row, as the constant-memory writer needs them.
std::string writeSheet(lxw_worksheet* ws, const Sheet& sheet, lxw_format* dateFormat) {
    std::array<std::span<const Sheet::Kind>, kColumnCount> kinds;
    std::array<std::span<const double>, kColumnCount> numbers;
    for (int col = 1; col <= kColumnCount; ++col) {
        kinds[static_cast<std::size_t>(col - 1)] = sheet.kinds(col);
        numbers[static_cast<std::size_t>(col - 1)] = sheet.numbers(col);
    }
    for (int row = 1; row <= sheet.rowCount(); ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        for (int col = 1; col <= kColumnCount; ++col) {
            const auto& k = kinds[static_cast<std::size_t>(col - 1)];
            if (i >= k.size() || k[i] == Sheet::Kind::Empty) continue;
            const double value = numbers[static_cast<std::size_t>(col - 1)][i];
            const auto r = static_cast<lxw_row_t>(row - 1);
            const auto c = static_cast<lxw_col_t>(col - 1);
            lxw_error e = LXW_NO_ERROR;
            switch (k[i]) {
            case Sheet::Kind::Empty:
                break;
            case Sheet::Kind::Number:
                e = worksheet_write_number(ws, r, c, value, nullptr);
                break;
            case Sheet::Kind::Text:
                e = worksheet_write_string(ws, r, c, sheet.text(row, col).c_str(), nullptr);
                break;
            case Sheet::Kind::Date:
                e = worksheet_write_number(ws, r, c, kSerialOf1970 + value / kSecondsPerDay, dateFormat);
                break;
            }
            if (e != LXW_NO_ERROR) return lxw_strerror(e);
        }
    }
    return {};
}

bool holdsDates(const Workbook& book) {
    for (const Sheet& sheet : book.sheets)
        for (int col = 1; col <= kColumnCount; ++col) {
            const auto kinds = sheet.kinds(col);
            if (std::ranges::find(kinds, Sheet::Kind::Date) != kinds.end()) return true;
        }
    return false;
}

} // namespace

std::string writeXlsx(const Workbook& book, const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const fs::path temporary = folder / fmt::format(".{}.{}.part", target.filename().string(), ::getpid());
    const std::string tmpdir = paths::workFolder().string();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmpdir.c_str());
    std::unique_ptr<lxw_workbook, WorkbookCloser> wb(workbook_new_opt(temporary.c_str(), &options));
    if (!wb) return "the workbook cannot be created";

    lxw_format* dateFormat = workbook_add_format(wb.get());
    format_set_num_format(dateFormat, "dd/mm/yyyy hh:mm:ss.000");
    // Sheet 2 only when the export wrote to it or named it.
    const bool second = book.sheets[1].rowCount() > 0 || !book.sheets[1].name.empty();
    // Both sheets are added before any cell is written (the order of the sheets in the file).
    std::array<lxw_worksheet*, kSheetCount> worksheets{};
    std::string failure;
    for (int s = 0; s < (second ? 2 : 1); ++s) {
        const Sheet& sheet = book.sheets[static_cast<std::size_t>(s)];
        const std::string name = sheet.name.empty() ? fmt::format("Sheet{}", s + 1) : sheet.name;
        worksheets[static_cast<std::size_t>(s)] = workbook_add_worksheet(wb.get(), name.c_str());
        if (!worksheets[static_cast<std::size_t>(s)]) {
            failure = "a sheet cannot be added";
            break;
        }
    }
    if (failure.empty()) {
        // Each sheet streams into a temporary file of its own, so the two sheets are written side
        // by side. The date format's style number is fixed first when dates are written: the one
        // thing they share.
        if (holdsDates(book)) lxw_format_get_xf_index(dateFormat);
        std::string secondFailure;
        {
            std::optional<std::jthread> other;
            if (second && book.sheets[1].rowCount() > 0)
                other.emplace([&] { secondFailure = writeSheet(worksheets[1], book.sheets[1], dateFormat); });
            failure = writeSheet(worksheets[0], book.sheets[0], dateFormat);
        }
        if (failure.empty()) failure = secondFailure;
    }
    const lxw_error closed = workbook_close(wb.release());
    if (failure.empty() && closed != LXW_NO_ERROR) failure = lxw_strerror(closed);
    std::error_code ec;
    if (failure.empty()) {
        ::chmod(temporary.c_str(), 0644);
        fs::rename(temporary, target, ec);
        if (ec) failure = ec.message();
    }
    if (!failure.empty()) fs::remove(temporary, ec);
    return failure;
}

} // namespace vk::analysis::excel
