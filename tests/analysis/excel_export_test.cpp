// The workbook export from the running program: options panel, export of the active window,
// overwrite question, the proposed names and the refusals.
#include "analysis/excel/excel_export.h"
#include "files/fixtures.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "shell/display/display_commands.h"
#include "shell/display_ui/display_ui.h"
#include "shell/open_fixture.h"
#include "shell/opener/trace_opener.h"
#include "shell/options/gestion_options.h"
#include "shell/text/dialog_texts.h"
#include "shell/text/language_state.h"
#include "shell/text/shell_texts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <limits>

namespace vk::files::test {
namespace {

using shell::graph_window::Graph;
namespace xp = analysis::excel::excel_panel;

class ExcelExportTest : public OpenerTest {
protected:
    ExcelExportTest() { analysis::excel::installExcelExport(); }

    int panel() { return shell::panelHandle(shell::panel_number::ExcelPanel); }
    void press(int control) { ui::raiseControlEvent(panel(), control, ui::Event::Commit, 0, 0); }

    // A 2500-point trace in window 0 with cursor 1 on it.
    void openTrace() {
        std::vector<std::uint32_t> w(2500);
        for (std::size_t i = 0; i < w.size(); ++i)
            w[i] = 0x80000u + static_cast<std::uint32_t>(i % 200) * 1311u;
        ASSERT_EQ(SelectionFichier(write("scope.trc", scpiFile(Header{}, w))), 0);
        auto* graph = ui::graphModel(panelOf(0), Graph);
        ASSERT_TRUE(graph->setCursorIndex(1, st().waveInfo.at(0, 0).descriptor.plotHandle, 0));
    }

    // Samples plotted as doubles in slot `slot` of window 0; returns the plot.
    int putTrace(int slot, std::vector<double> raw, double gain, double offset,
                 double secondsPerPoint = 1e-4) {
        auto* graph = ui::graphModel(panelOf(0), Graph);
        Trace& t = st().waveInfo.at(0, slot);
        t.descriptor.secondsPerDivision = secondsPerPoint * 10;
        t.descriptor.secondsPerPoint = secondsPerPoint;
        t.descriptor.pointCount = static_cast<int>(raw.size());
        t.descriptor.gain = gain;
        t.descriptor.offset = offset;
        t.descriptor.unit = "V";
        t.samples = DoubleSamples(raw);
        t.descriptor.plotHandle = graph->plotY(raw);
        graph->setPlotSnappable(t.descriptor.plotHandle, true);
        return t.descriptor.plotHandle;
    }

    void exportToFolder() {
        shell::options::GestionOptions(0, 31, 0);
        ui::setValue(panel(), xp::Folder, dir_.string());
        press(xp::Run);
        press(xp::Export);
    }

    QJsonObject read(const fs::path& xlsx, const QStringList& cells) {
        QProcess p;
        p.start("/usr/bin/python3", QStringList{VKDORAN_SOURCE_DIR "/tests/analysis/xlsx_reader.py",
                                                QString::fromStdString(xlsx.string())} +
                                        cells);
        p.waitForFinished(60000);
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }
};

TEST_F(ExcelExportTest, ThePanelSpeaksTheLanguageWhenItOpens) {
    ASSERT_TRUE(started_);
    const int l = shell::kItalian;
    shell::languageState().langue = l;
    shell::options::GestionOptions(0, 31, 0);
    EXPECT_EQ(ui::label(panel(), xp::Browse), std::string(shell::texts::browse.in(l)));
    EXPECT_EQ(ui::label(panel(), xp::Folder), std::string(shell::texts::workingDirectory.in(l)));
    EXPECT_EQ(ui::label(panel(), xp::Quit), std::string(shell::texts::quit.in(l)));
    EXPECT_EQ(ui::label(panel(), xp::Run), std::string(shell::texts::runButton.in(l)));
    press(xp::Quit); // a shown options panel holds up the shut-down on the offscreen platform
}

// The process's current folder, changed for the life of the object.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() {
        std::error_code ec;
        fs::current_path(before_, ec);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path before_;
};

// Browse: the folder pop-up starts in the process's current folder (not in the working folder the
// panel shows); the folder chosen is shown and kept.
TEST_F(ExcelExportTest, BrowseStartsInTheCurrentFolderAndShowsTheChoice) {
    ASSERT_TRUE(started_);
    const fs::path current = dir_ / "current";
    const fs::path chosen = dir_ / "chosen";
    fs::create_directories(current);
    fs::create_directories(chosen);
    const InFolder in(current);
    shell::options::GestionOptions(0, 31, 0);
    std::error_code ec;
    ASSERT_FALSE(fs::equivalent(ui::stringValue(panel(), xp::Folder), current, ec))
        << "the working folder is another";

    prompter_.folder(chosen);
    press(xp::Browse);
    ASSERT_FALSE(prompter_.asked().empty());
    const ui::Prompt& asked = prompter_.asked().back();
    EXPECT_EQ(asked.kind, ui::Prompt::Kind::Folder);
    EXPECT_EQ(asked.title, "Working Directory");
    EXPECT_TRUE(fs::equivalent(asked.file.folder, current, ec)) << asked.file.folder;
    EXPECT_EQ(ui::stringValue(panel(), xp::Folder), chosen.string());
    EXPECT_EQ(sh().Excel.folder, chosen.string());
    press(xp::Quit);
}

TEST_F(ExcelExportTest, TheActiveWindowGoesToTheProposedWorkbookAndTheNextNameIsProposed) {
    ASSERT_TRUE(started_);
    openTrace();
    shell::options::GestionOptions(0, 31, 0);
    EXPECT_TRUE(ui::isPanelVisible(panel()));
    EXPECT_TRUE(ui::isDimmed(panel(), xp::Export));
    EXPECT_EQ(ui::stringValue(panel(), xp::FileName), "vkdoran01.xlsx");

    ui::setValue(panel(), xp::Folder, dir_.string());
    press(xp::Run);
    EXPECT_FALSE(ui::isDimmed(panel(), xp::Export));
    EXPECT_TRUE(ui::isDimmed(panel(), xp::Browse));
    press(xp::Export);
    EXPECT_TRUE(errors_.empty());
    const fs::path book = dir_ / "vkdoran01.xlsx";
    ASSERT_TRUE(fs::exists(book));
    EXPECT_EQ(ui::stringValue(panel(), xp::FileName), "vkdoran02.xlsx");

    const auto& d = st().waveInfo.at(0, 0).descriptor;
    const auto* plot = ui::graphModel(panelOf(0), Graph)->plot(d.plotHandle);
    const auto r = read(book, {"1:A1", "1:B2", "1:A4", "1:B4"});
    EXPECT_EQ(r["1:A1"].toString(), "Waveform 1 (1 -> 50000)");
    EXPECT_EQ(r["1:B2"].toString(), "Volts");
    EXPECT_DOUBLE_EQ(r["1:A4"].toDouble(), 1 * d.secondsPerPoint);
    EXPECT_DOUBLE_EQ(r["1:B4"].toDouble(), plot->yAt(1) * d.gain - d.offset);
    EXPECT_EQ(r["rows"].toArray()[0].toInt(), 2502);

    // The same name again: No keeps the file as it was, Yes replaces it.
    ui::setValue(panel(), xp::FileName, std::string("vkdoran01.xlsx"));
    const auto before = fs::last_write_time(book);
    prompter_.button(2);
    press(xp::Export);
    EXPECT_EQ(prompter_.asked().back().title, "EXCEL Sheet");
    EXPECT_EQ(fs::last_write_time(book), before);
    EXPECT_EQ(ui::stringValue(panel(), xp::FileName), "vkdoran01.xlsx");
}

TEST_F(ExcelExportTest, AnXyWindowScalesXWithTheXTracesGainAndOffset) {
    ASSERT_TRUE(started_);
    // Window 0: the X trace in slot 0 (gain 0.2, offset -1) and the Y trace in slot 1 (gain 0.5).
    auto* graph = ui::graphModel(panelOf(0), Graph);
    ASSERT_NE(graph, nullptr);
    const auto x = putTrace(0, {10, 20, 30}, 0.2, -1);
    putTrace(1, {4, 6, 8}, 0.5, 0);
    ASSERT_TRUE(graph->setCursorIndex(1, x, 0));
    shell::GestionAffichage(0, shell::display::command::XY, nullptr, 0);
    ASSERT_TRUE(errors_.empty());
    ASSERT_EQ(sh().nb_panel, 2);
    ASSERT_EQ(sh().Info[1].kind, 1);
    ASSERT_EQ(sh().grafic, 1);
    auto* xyGraph = ui::graphModel(panelOf(1), Graph);
    ASSERT_TRUE(xyGraph->setCursorIndex(1, st().waveInfo.at(1, 1).descriptor.plotHandle, 0));

    exportToFolder();
    EXPECT_TRUE(errors_.empty());
    const fs::path book = dir_ / "vkdoran01.xlsx";
    ASSERT_TRUE(fs::exists(book));
    // Only slot 1 holds a plot: its X (X trace scaled) and Y go to columns D and E.
    const auto r = read(book, {"1:D2", "1:D3", "1:D4", "1:D5", "1:E3", "1:E4", "1:E5", "1:A3"});
    EXPECT_EQ(r["1:D2"].toString(), "Volts");
    EXPECT_DOUBLE_EQ(r["1:D3"].toDouble(), 3);
    EXPECT_DOUBLE_EQ(r["1:D4"].toDouble(), 5);
    EXPECT_DOUBLE_EQ(r["1:D5"].toDouble(), 7);
    EXPECT_DOUBLE_EQ(r["1:E3"].toDouble(), 2);
    EXPECT_DOUBLE_EQ(r["1:E4"].toDouble(), 3);
    EXPECT_DOUBLE_EQ(r["1:E5"].toDouble(), 4);
    EXPECT_TRUE(r["1:A3"].isNull()) << "the X trace's own slot has no plot and no column";
    press(xp::Quit);
}

TEST_F(ExcelExportTest, EveryNumberReadsBackAsTheSameDouble) {
    ASSERT_TRUE(started_);
    // A trace without a gain keeps its values (less an offset of 0): they reach the cells as they are.
    using limits = std::numeric_limits<double>;
    const std::vector<double> values{limits::lowest(),  limits::max(), limits::min(), limits::denorm_min(),
                                     0.1 + 0.2,         1.0 / 3,       -2.5e-5 / 3,   123456789012345678.0,
                                     -1234567890123.25, 1e15 + 1,      1e16,          9.87654321e-5};
    const int plot = putTrace(0, values, 0, 0, 1);
    ASSERT_TRUE(ui::graphModel(panelOf(0), Graph)->setCursorIndex(1, plot, 0));
    exportToFolder();
    EXPECT_TRUE(errors_.empty());
    QStringList cells;
    for (std::size_t i = 0; i < values.size(); ++i)
        cells << QString("1:B%1").arg(i + 3);
    const auto r = read(dir_ / "vkdoran01.xlsx", cells);
    ASSERT_FALSE(r.isEmpty()) << "openpyxl read a number it cannot put in JSON (an infinity)";
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(r[cells[static_cast<int>(i)]].toDouble(), values[i]) << "row " << i + 3;
    press(xp::Quit);
}

TEST_F(ExcelExportTest, RefusalsAndAWorkbookThatCannotBeWritten) {
    ASSERT_TRUE(started_);
    shell::options::GestionOptions(0, 31, 0);
    ui::setValue(panel(), xp::Folder, (dir_ / "missing").string());
    press(xp::Run);
    EXPECT_EQ(errorNumbers(), std::vector<int>{10});
    ui::setValue(panel(), xp::Folder, dir_.string());
    press(xp::Run);

    // The empty window: cursor 1 is on no plot.
    press(xp::Export);
    EXPECT_EQ(errorNumbers().back(), 14);

    openTrace();
    // A name that is a folder cannot be replaced: message 12, the counter stays.
    fs::create_directory(dir_ / "taken.xlsx");
    ui::setValue(panel(), xp::FileName, std::string("taken.xlsx"));
    prompter_.button(1);
    press(xp::Export);
    EXPECT_EQ(errorNumbers().back(), 12);
    EXPECT_EQ(sh().Excel.fileCounter, 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "taken.xlsx"));
}

} // namespace
} // namespace vk::files::test
