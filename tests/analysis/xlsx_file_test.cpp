// The workbook file: every part compared byte for byte with what the workbook library writes when
// it is given the same cells itself, and the archive read back by Python's zipfile and openpyxl.
#include "analysis/excel/sheet_rows.h"
#include "analysis/excel/xlsx_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <xlsxwriter.h>

namespace vk::analysis::excel {
namespace {

namespace fs = std::filesystem;

// The same cells written by the library itself, one call per cell (constant memory, as we ask it).
void writeWithLibrary(const Workbook& book, const fs::path& target) {
    lxw_workbook_options options{};
    // In this mode the library writes a row out once a later one begins and keeps strings in the
    // sheet itself, so both writers must use it for their parts to match.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(target.c_str(), &options);
    ASSERT_NE(wb, nullptr);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy hh:mm:ss.000");
    // The second sheet exists if it has rows or just a name: a workbook with only sheets[1].name
    // set gives two sheets, a default Workbook gives one.
    const bool second = book.sheets[1].rowCount() > 0 || !book.sheets[1].name.empty();
    for (int s = 0; s < (second ? 2 : 1); ++s) {
        const Sheet& sheet = book.sheets[static_cast<std::size_t>(s)];
        const std::string name = sheet.name.empty() ? "Sheet" + std::to_string(s + 1) : sheet.name;
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.c_str());
        // Rows go outermost and upwards, because constant memory mode cannot go back to a row
        // already written out.
        for (int row = 1; row <= sheet.rowCount(); ++row)
            for (int col = 1; col <= kColumnCount; ++col) {
                // Sheet counts from 1 and the library from 0: row 3, column 7 becomes (2, 6),
                // which is cell G3.
                const auto r = static_cast<lxw_row_t>(row - 1);
                const auto c = static_cast<lxw_col_t>(col - 1);
                switch (sheet.kind(row, col)) {
                case Sheet::Kind::Empty:
                    break;
                case Sheet::Kind::Number:
                    worksheet_write_number(ws, r, c, sheet.number(row, col), nullptr);
                    break;
                case Sheet::Kind::Text:
                    worksheet_write_string(ws, r, c, sheet.text(row, col).c_str(), nullptr);
                    break;
                case Sheet::Kind::Date: {
                    const DateCell d = sheet.date(row, col);
                    // Days as Excel counts them, with 25569 for second 0. DateCell{1700000000,
                    // 123} gives 25569 + 19675.92593, about 45244.92593. Dividing by 1000.0 keeps
                    // the milliseconds, which an integer division would lose.
                    worksheet_write_number(ws, r, c,
                                           25569.0 + (d.seconds + d.milliseconds / 1000.0) / 86400.0, date);
                    break;
                }
                }
            }
    }
    // Closing is what writes the archive, so the file can be compared only after this; it also
    // frees the workbook and its formats.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

class XlsxFileTest : public ::testing::Test {
protected:
    fs::path file(const std::string& name) { return fs::path(dir_.path().toStdString()) / name; }

    // Runs a Python script to its end, for at most two minutes, and parses its standard output as
    // one JSON object. The script's error output becomes the failure message.
    QJsonObject run(const char* script, const QStringList& args) {
        QProcess p;
        p.start("/usr/bin/python3",
                QStringList{QString(VKDORAN_SOURCE_DIR "/tests/analysis/") + script} + args);
        p.waitForFinished(120000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    // Ours and the library's workbook of the same cells: the same parts, byte for byte.
    void expectAsTheLibraryWrites(const Workbook& book, const std::string& name) {
        // An empty string means success; anything else is the error text. Without our file there
        // is nothing to compare, so the helper stops here.
        ASSERT_EQ(writeXlsx(book, file(name + ".xlsx")), "");
        writeWithLibrary(book, file(name + ".library.xlsx"));
        const QJsonObject r =
            run("xlsx_compare.py", {QString::fromStdString(file(name + ".xlsx").string()),
                                    QString::fromStdString(file(name + ".library.xlsx").string())});
        // Turns a JSON array into compact text, so that a failure prints the entries themselves.
        auto text = [&](const char* key) {
            return QJsonDocument(r[key].toArray()).toJson(QJsonDocument::Compact).toStdString();
        };
        EXPECT_EQ(text("differences"), "[]") << name;
        EXPECT_EQ(text("bad"), "[null,null]") << name;
        EXPECT_TRUE(r["names"].toArray().contains("xl/worksheets/sheet1.xml")) << name;
    }

    // A new folder for each test, deleted with its files when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(XlsxFileTest, EveryPartIsWhatTheLibraryWritesForTheSameCells) {
    // Numbers of every form the cells take, texts to escape, dates, empty rows and texts, a sheet
    // long enough to be compressed in several pieces.
    const double numbers[] = {0.0,
                              -0.0,
                              0.1 + 0.2,
                              1.0 / 3,
                              -1234567890123.25,
                              1e-7 * 3,
                              1e15,
                              1e16,
                              1e100,
                              5e-324,
                              123456789012345678.0,
                              0.0001,
                              0.00001,
                              2.5e-5,
                              -1e-300,
                              1.0 / 7e6,
                              std::numeric_limits<double>::max()};
    // "_x0041_" has the form of the escape that workbooks use for control characters, so as plain
    // text it needs escaping itself.
    const std::string texts[] = {"Waveform 1 (1 -> 50000)",
                                 " a<&>\"' ",
                                 "ctl\x01\x0b\x0c\x0d\x1f.tab\tline\nend",
                                 "\nleading line",
                                 "trailing tab\t",
                                 "ends in a control\x0b",
                                 "_x0041_ as written",
                                 "\xc3\xa9t\xc3\xa9 \xe2\x88\x9a",
                                 ""};
    Workbook one;
    Sheet& s = one.sheets[0];
    int row = 1;
    for (const std::string& t : texts)
        s.setText(row++, 2, t);
    // The nine texts fill rows 1 to 9, so rows 10 to 12 stay empty and the numbers start at row
    // 13.
    row += 3; // rows without cells
    for (double v : numbers) {
        s.setNumber(row, 1, v);
        // Storing -v as well tests both signs of each value, the largest double included.
        s.setNumber(row, 15, -v);
        ++row;
    }
    // The 17 numbers end at row 29, which puts the dates in rows 30 and 31.
    s.setDate(row, 3, DateCell{1700000000, 123});
    s.setDate(row + 1, 14, DateCell{0, 999});
    expectAsTheLibraryWrites(one, "one");

    Workbook two;
    two.sheets[0].name = "1 -> 50000";
    two.sheets[1].name = "S&<2>";
    // Every second column is left empty, so the rows have gaps between their cells.
    for (int r = 1; r <= 5000; ++r)
        for (int c = 1; c <= kColumnCount; c += 2)
            two.sheets[0].setNumber(r, c, std::sin(r * 0.001 * c) * 1e-3 * r);
    two.sheets[1].setText(3, 7, "G3 alone");
    expectAsTheLibraryWrites(two, "two");

    // Only the second sheet is named: the first must still be written, under its default name.
    Workbook named;
    named.sheets[1].name = "named, no cells";
    expectAsTheLibraryWrites(named, "named");
    expectAsTheLibraryWrites(Workbook{}, "empty");
}

TEST_F(XlsxFileTest, NumbersExcelCannotHoldShowAsAnErrorAndTooLongATextWritesNothing) {
    Workbook book;
    // NaN and infinity have no number form in a sheet; the 2.5 beside them shows that neighbouring
    // cells are unaffected.
    book.sheets[0].setNumber(1, 1, std::nan(""));
    book.sheets[0].setNumber(1, 2, -std::numeric_limits<double>::infinity());
    book.sheets[0].setNumber(1, 3, 2.5);
    ASSERT_EQ(writeXlsx(book, file("errors.xlsx")), "");
    const QJsonObject r =
        run("xlsx_reader.py", {QString::fromStdString(file("errors.xlsx").string()), "1:A1", "1:B1", "1:C1"});
    EXPECT_EQ(r["1:A1"].toString(), "#NUM!");
    EXPECT_EQ(r["1:B1"].toString(), "#NUM!");
    EXPECT_EQ(r["1:C1"].toDouble(), 2.5);

    // Excel's limit counts characters, not bytes.
    Workbook longest;
    std::string accents;
    // Two bytes of UTF-8 but one character, so this text is exactly at the limit in characters and
    // twice that in bytes.
    for (std::size_t i = 0; i < kMaxCellCharacters; ++i)
        accents += "\xc3\xa9";
    longest.sheets[0].setText(1, 1, accents);
    for (int r = 2; r <= 9000; ++r)
        longest.sheets[0].setNumber(r, 1, r);
    ASSERT_EQ(writeXlsx(longest, file("longest.xlsx")), "");
    // One character too many, placed at row 8000 so that thousands of good rows come before the
    // failing cell.
    longest.sheets[0].setText(8000, 2, accents + "e");
    EXPECT_EQ(writeXlsx(longest, file("longest.xlsx")), lxw_strerror(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED));
    const QJsonObject kept = run("xlsx_reader.py", {QString::fromStdString(file("longest.xlsx").string())});
    // The failed call had the same target name, so finding all 9000 rows shows that the earlier
    // workbook was not replaced.
    EXPECT_EQ(kept["rows"].toArray(), QJsonArray{9000}) << "the workbook written before stays whole";
    // Any other extension would be a working file that the failed write did not remove.
    for (const auto& e : fs::directory_iterator(dir_.path().toStdString()))
        EXPECT_TRUE(e.path().extension() == ".xlsx") << "left behind: " << e.path();
}

} // namespace
} // namespace vk::analysis::excel
