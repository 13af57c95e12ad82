// The workbook export's layout, written as .xlsx and read back by openpyxl.
#include "analysis/excel/export_layout.h"
#include "analysis/excel/xlsx_file.h"
#include "shell/units/dates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace vk::analysis::excel {
namespace {

namespace fs = std::filesystem;

const ExportWords kWords{"Waveform",        "Fault",     "Date ",
                         "Please wait ...", "Warning !", "Uncalibrated channel"};

// Records what the export shows; aborts once at a given trace and percentage.
struct RecordingProgress : ExportProgress {
    std::vector<std::string> lines, warnings;
    int abortAtStart = -1; // the start() count (from 0) whose trace is aborted
    int abortAtPercent = 50;
    void start(const std::string& line) override { lines.push_back(line); }
    bool show(int percent) override {
        return !(static_cast<int>(lines.size()) - 1 == abortAtStart && percent >= abortAtPercent);
    }
    void warn(const std::string& title, const std::string& text) override {
        warnings.push_back(title + "|" + text);
    }
};

ExportSlot slot(std::size_t n, double gain, double offset, double spp, double (*y)(std::size_t)) {
    ExportSlot s;
    s.present = true;
    s.descriptor.gain = gain;
    s.descriptor.offset = offset;
    s.descriptor.secondsPerPoint = spp;
    s.descriptor.secondsPerDivision = 0.001;
    s.descriptor.pointCount = static_cast<std::int32_t>(n);
    for (std::size_t i = 0; i < n; ++i) {
        s.x.push_back(double(i));
        s.y.push_back(y(i));
    }
    return s;
}

class ExcelLayoutTest : public ::testing::Test {
protected:
    fs::path file(const char* name) { return fs::path(dir_.path().toStdString()) / name; }

    QJsonObject read(const fs::path& xlsx, const QStringList& cells) {
        QProcess p;
        p.start("/usr/bin/python3", QStringList{VKDORAN_SOURCE_DIR "/tests/analysis/xlsx_reader.py",
                                                QString::fromStdString(xlsx.string())} +
                                        cells);
        p.waitForFinished(120000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    QTemporaryDir dir_;
};

TEST_F(ExcelLayoutTest, TwoTracesFillTheirColumnsWithScaledValues) {
    TraceWindowExport w;
    w.traces[0] = slot(1000, 0.02, 0.5, 1e-6, [](std::size_t i) { return double(i % 200) - 100; });
    w.traces[1] = slot(1000, 0, 3, 1e-6, [](std::size_t i) { return double(i); });
    w.traces[1].descriptor.kindFlag = files::kind_flag::Uncalibrated;
    Workbook book;
    RecordingProgress progress;
    layoutTraceWindow(w, kWords, book, progress);
    EXPECT_EQ(progress.warnings, std::vector<std::string>{"Warning !|Uncalibrated channel"});
    ASSERT_EQ(progress.lines.size(), 2u);
    EXPECT_EQ(progress.lines[1], "Please wait ...    Waveform 2       <Esc> to abort");

    const auto out = file("two.xlsx");
    ASSERT_EQ(writeXlsx(book, out), "");
    const auto r = read(out, {"1:A1", "1:D1", "1:A2", "1:B2", "1:E2", "1:A3", "1:B3", "1:A1002", "1:B1002",
                              "1:D1002", "1:E1002", "1:C3", "1:A1003"});
    EXPECT_EQ(r["1:A1"].toString(), "Waveform 1 (1 -> 50000)");
    EXPECT_EQ(r["1:D1"].toString(), "Waveform 2 (1 -> 50000)");
    EXPECT_EQ(r["1:A2"].toString(), "t (s)");
    EXPECT_EQ(r["1:B2"].toString(), "Volts");
    EXPECT_EQ(r["1:E2"].toString(), "Volts (uncal)");
    EXPECT_DOUBLE_EQ(r["1:A3"].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(r["1:B3"].toDouble(), -100 * 0.02 - 0.5);
    EXPECT_DOUBLE_EQ(r["1:A1002"].toDouble(), 999 * 1e-6);
    EXPECT_DOUBLE_EQ(r["1:B1002"].toDouble(), 99 * 0.02 - 0.5);
    EXPECT_DOUBLE_EQ(r["1:E1002"].toDouble(), 999 - 3.0); // gain 0: raw value minus the offset
    EXPECT_TRUE(r["1:C3"].isNull());
    EXPECT_TRUE(r["1:A1003"].isNull());
    EXPECT_EQ(r["rows"].toArray()[0].toInt(), 1002);
}

TEST_F(ExcelLayoutTest, LongTracesGoOnInTheSecondSheetAndStopAtItsEnd) {
    TraceWindowExport w;
    w.traces[0] = slot(120000, 1, 0, 1, [](std::size_t i) { return double(i); });
    w.traces[4] = slot(10, 1, 0, 1, [](std::size_t i) { return double(i) * 2; });
    Workbook book;
    RecordingProgress progress;
    layoutTraceWindow(w, kWords, book, progress);
    const auto out = file("long.xlsx");
    ASSERT_EQ(writeXlsx(book, out), "");
    const auto r = read(out, {"1:B50002", "2:A1", "2:B3", "2:B50002", "1:M1", "1:N12", "2:M1"});
    EXPECT_EQ(r["sheets"].toArray(), QJsonArray({"1 -> 50000", "50001 -> 100000"}));
    EXPECT_DOUBLE_EQ(r["1:B50002"].toDouble(), 49999);
    EXPECT_EQ(r["2:A1"].toString(), "Waveform 1 (50001 -> 100000)");
    EXPECT_DOUBLE_EQ(r["2:B3"].toDouble(), 50000);
    EXPECT_DOUBLE_EQ(r["2:B50002"].toDouble(), 99999); // cut at 100000 points, nothing wrapped over
    EXPECT_EQ(r["rows"].toArray()[1].toInt(), 50002);
    // The fifth slot starts again on the first sheet.
    EXPECT_EQ(r["1:M1"].toString(), "Waveform 5 (1 -> 50000)");
    EXPECT_DOUBLE_EQ(r["1:N12"].toDouble(), 18);
    EXPECT_TRUE(r["2:M1"].isNull());
}

TEST_F(ExcelLayoutTest, XyWindowsScaleXWithTheXTraceAndAnAbortSkipsToTheNextTrace) {
    TraceWindowExport w;
    w.kind = 1;
    w.traces[0] = slot(100, 0.5, 1, 1, [](std::size_t i) { return double(i); });
    w.traces[1] = slot(100, 2, 0, 1, [](std::size_t i) { return double(i); });
    w.traces[1].x = w.traces[0].y; // X of the XY plot is the X trace's samples
    w.traces[0].x = w.traces[0].y;
    w.xySlot = 0;
    Workbook book;
    RecordingProgress progress;
    progress.abortAtStart = 0; // the first trace stops at 50 %
    layoutTraceWindow(w, kWords, book, progress);
    const auto& s = book.sheets[0];
    EXPECT_EQ(s.text(2, 4), "Volts");
    EXPECT_DOUBLE_EQ(s.number(3 + 10, 4), 10 * 0.5 - 1); // X scaled by slot 0's gain and offset
    EXPECT_DOUBLE_EQ(s.number(3 + 10, 5), 10 * 2.0);
    EXPECT_EQ(s.kind(3 + 48, 1), Sheet::Kind::Number);
    EXPECT_EQ(s.kind(3 + 60, 1), Sheet::Kind::Empty);  // aborted trace
    EXPECT_EQ(s.kind(3 + 99, 4), Sheet::Kind::Number); // the next trace is whole
}

TEST_F(ExcelLayoutTest, RecorderBlocksAreDatedAndSkipInvalidLeadingSamples) {
    RecorderWindowExport w;
    // Ten blocks of 5000 samples at 1 ms; channel 1 begins each block with three invalid samples.
    w.traces[0] =
        slot(50000, 0.01, 0, 0.001, [](std::size_t i) { return i % 5000 < 3 ? -500.0 : double(i % 100); });
    w.traces[0].x.clear();
    const std::uint32_t end0 = *units::ConversionDate01011970(2020, 2, 29, 23, 59, 50);
    for (int b = 0; b < 10; ++b) {
        shell::RecorderTimeRecord rec;
        rec.samplesPerBlock = 5000;
        rec.blockEndTime = end0 + static_cast<std::uint32_t>(b) * 3600; // an hour between blocks
        w.records.push_back(rec);
    }
    Workbook book;
    RecordingProgress progress;
    layoutRecorderWindow(w, kWords, book, progress);
    const auto& s = book.sheets[0];
    EXPECT_EQ(s.rowCount(), 10 * 5002 + 9);
    EXPECT_EQ(s.text(1, 1), "Waveform Recorder - Fault N°1 / 10");
    EXPECT_EQ(s.text(2, 1), "Date ");
    EXPECT_EQ(s.text(2, 2), "CH1");
    EXPECT_EQ(progress.lines[9], "Please wait ...   Fault N°10 / 10   <Esc> to abort");

    const auto out = file("recorder.xlsx");
    ASSERT_EQ(writeXlsx(book, out), "");
    // Block 0: sample 0 is dated 5 s before the block's end; its value is empty (invalid).
    const auto r = read(out, {"1:A3", "1:B3", "1:A6", "1:B6", "1:A5002", "1:A5003", "1:A5004", "1:A5006"});
    EXPECT_EQ(r["1:A3"].toString(), "29/02/2020 23:59:45.000");
    EXPECT_TRUE(r["1:B3"].isNull());
    EXPECT_EQ(r["1:A6"].toString(), "29/02/2020 23:59:45.003");
    EXPECT_DOUBLE_EQ(r["1:B6"].toDouble(), 3 * 0.01);
    EXPECT_EQ(r["1:A5002"].toString(), "29/02/2020 23:59:49.999");
    EXPECT_TRUE(r["1:A5003"].isNull()); // the empty row after the block
    EXPECT_EQ(r["1:A5004"].toString(), "Waveform Recorder - Fault N°2 / 10");
    EXPECT_EQ(r["1:A5006"].toString(), "01/03/2020 00:59:45.000");
}

TEST_F(ExcelLayoutTest, ALoggerIsDatedOnBothSheets) {
    // One block of 100000 samples at 1 ms: samples 50000 and on go to the second sheet, which the
    // writer fills beside the first; both sheets' date cells must carry the date format.
    RecorderWindowExport w;
    w.traces[0] = slot(100000, 0.5, 1, 0.001, [](std::size_t i) { return double(i % 1000); });
    w.traces[0].x.clear();
    shell::RecorderTimeRecord rec;
    rec.samplesPerBlock = 100000;
    rec.totalSamples = 100000;
    rec.startTime = *units::ConversionDate01011970(2020, 2, 29, 23, 59, 50);
    w.records.push_back(rec);
    Workbook book;
    RecordingProgress progress;
    layoutRecorderWindow(w, kWords, book, progress);

    const auto out = file("logger.xlsx");
    ASSERT_EQ(writeXlsx(book, out), "");
    const auto r =
        read(out, {"1:A1", "1:A3", "1:B3", "1:A50002", "2:A1", "2:A2", "2:B2", "2:A3", "2:B3", "2:A50002"});
    EXPECT_EQ(r["sheets"].toArray(), QJsonArray({"1 -> 50000", "50001 -> 100000"}));
    EXPECT_EQ(r["1:A1"].toString(), "Waveform Logger");
    EXPECT_EQ(r["1:A3"].toString(), "29/02/2020 23:59:50.000");
    EXPECT_DOUBLE_EQ(r["1:B3"].toDouble(), -1);
    EXPECT_EQ(r["1:A50002"].toString(), "01/03/2020 00:00:39.999");
    EXPECT_EQ(r["2:A1"].toString(), "Waveform Logger");
    EXPECT_EQ(r["2:A2"].toString(), "Date ");
    EXPECT_EQ(r["2:B2"].toString(), "CH1");
    EXPECT_EQ(r["2:A3"].toString(), "01/03/2020 00:00:40.000");
    EXPECT_DOUBLE_EQ(r["2:B3"].toDouble(), 0 * 0.5 - 1);
    EXPECT_EQ(r["2:A50002"].toString(), "01/03/2020 00:01:29.999");
}

TEST_F(ExcelLayoutTest, RecorderBlocksNeverOutrunTheTimeRecords) {
    RecorderWindowExport w;
    w.traces[2] = slot(50000, 1, 0, 0.01, [](std::size_t) { return 1.0; });
    shell::RecorderTimeRecord rec;
    rec.samplesPerBlock = 500; // a hundred blocks, but the window holds two records
    rec.blockEndTime = 1000;
    w.records = {rec, rec};
    Workbook book;
    RecordingProgress progress;
    layoutRecorderWindow(w, kWords, book, progress);
    EXPECT_EQ(book.sheets[0].rowCount(), 2 * 502 + 1);
    EXPECT_EQ(book.sheets[0].text(2, 4), "CH3");
}

TEST_F(ExcelLayoutTest, AFailedWriteLeavesTheTargetAlone) {
    Workbook book;
    book.sheets[0].setNumber(1, 1, 1.0);
    const auto occupied = file("occupied.xlsx");
    fs::create_directory(occupied);
    std::ofstream(occupied / "keep") << "x";
    EXPECT_NE(writeXlsx(book, occupied), "");
    EXPECT_TRUE(fs::exists(occupied / "keep"));
    EXPECT_NE(writeXlsx(book, file("no-such-folder") / "a.xlsx"), "");
    for (const auto& e : fs::directory_iterator(dir_.path().toStdString()))
        EXPECT_EQ(e.path().filename(), "occupied.xlsx") << "left behind: " << e.path();
}

} // namespace
} // namespace vk::analysis::excel
