// The files the program writes and reads, by a program started as a user's desktop starts it: in
// the "C" locale and in the French and German ones, whose numbers take a decimal comma. Each run
// writes the workbooks, the trace group, the text tables, the function result and the settings
// files, opens what it wrote again and lists what it read. Every file must be the same in each run,
// and openpyxl must read every workbook whole.
#include "analysis/excel/excel_export.h"
#include "files/fixtures.h"
#include "instrument/ftp/ftp_settings.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "shell/config/config_file.h"
#include "shell/config_temp_dir.h"
#include "shell/display_ui/window_access.h"
#include "shell/graph_windows/save_dialog.h"
#include "shell/main_window/config_glue.h"
#include "shell/open_fixture.h"
#include "shell/opener/trace_opener.h"
#include "shell/opener/window_openers.h"
#include "shell/options/gestion_options.h"
#include "shell/results/function_result_file.h"
#include "support/locale_runs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace vk::files::test {
namespace {

namespace xp = analysis::excel::excel_panel;

constexpr const char* kChildTest = "LocaleFilesRun.DISABLED_WriteAndReadEveryKind";
// The files each run leaves in its folder.
const std::vector<std::string> kExpectedFiles{
    "files/group.grf",   "files/trace.txt",         "files/trace.csv",      "files/recorder.csv",
    "files/result.sfc",  "files/vkdoran01.xlsx",    "files/vkdoran02.xlsx", "files/reloaded.txt",
    "files/vkdoran.ini", "files/vkdoran-again.ini", "files/ftpserver.ini",  "files/ftpserver-again.ini"};

using LocaleFilesRun = OpenerTest;

// The trace-saving panel's Save button and its formats.
constexpr int kSaveButton = 2;
constexpr int kNativeFormat = 0, kTabText = 1, kSemicolonText = 2;

// What the program holds for every open window, numbers as the shortest text that reads back as
// the same double.
std::string windowsAsRead() {
    std::string out;
    const auto& sh = shell::shellState();
    for (int w = 0; w < sh.nb_panel; ++w) {
        const auto& info = sh.Info[static_cast<std::size_t>(w)];
        out += fmt::format("window {} kind {} title {}\n", w, info.kind, ui::panelTitle(info.panel));
        for (const auto& t : info.insertedText)
            out += fmt::format("  text {} {} {}\n", t.x, t.y, t.text);
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const Trace& trace = filesState().waveInfo.at(w, slot);
            if (!trace.inUse()) continue;
            const TraceDescriptor& d = trace.descriptor;
            out += fmt::format("  slot {}: {} {} {} {} {} {} {} {} {} {} {} {} [{}]\n", slot, d.position,
                               d.offset, d.secondsPerDivision, d.gain, d.kindFlag, d.unitsPerDivision,
                               d.pointCount, d.secondsPerPoint, d.multiplier, d.coupling, d.bandwidthLimit,
                               d.unit, d.comment);
            for (std::size_t i = 0; i < sampleCount(trace.samples); ++i)
                out += fmt::format(" {}", sampleAt(trace.samples, i));
            out += '\n';
        }
    }
    return out;
}

// Run by the parent test below, once for each locale.
TEST_F(LocaleFilesRun, DISABLED_WriteAndReadEveryKind) {
    const fs::path run = vk::testing::runFolder();
    ASSERT_FALSE(run.empty()) << "started by LocaleFiles.EveryFileIsTheSameWhateverTheLocale only";
    vk::testing::expectStartedAsTheProgramsStart();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(started_);
    const fs::path sources = run / "sources", files = run / "files";
    fs::create_directories(sources);
    fs::create_directories(files);
    auto source = [&](const std::string& name, const Bytes& bytes) {
        vk::test::spit(sources / name, std::string(bytes.begin(), bytes.end()));
        return sources / name;
    };

    // A trace of the current family in the first window, with an inserted text at a
    // fractional place.
    Header h;
    h.factor = 0.3f;
    h.offset = 12.5;
    std::vector<std::uint32_t> words(2500);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = 0x80000u + static_cast<std::uint32_t>((i * 7919) % 40000);
    ASSERT_EQ(SelectionFichier(source("scope.trc", scpiFile(h, words))), 0);
    const int traceWindow = sh().grafic;
    sh().Info[static_cast<std::size_t>(traceWindow)].insertedText[1] = {5, 10.5, -20.25, "note"};

    // Its group, and its trace as tab- and semicolon-separated text.
    auto saveTraces = [&](int window, int format, int choice, const fs::path& target) {
        shell::showSaveTracesPanel(window);
        const int panel = sh().FenPrinc[shell::panel_number::SaveTracesPanel];
        ASSERT_GT(panel, 0);
        ui::setValue(panel, shell::save_traces::Format, format);
        ui::raiseControlEvent(panel, shell::save_traces::Format, ui::Event::Commit);
        ui::raiseControlEvent(panel, choice, ui::Event::Commit);
        prompter_.file(target);
        ui::raiseControlEvent(panel, kSaveButton, ui::Event::Commit);
        EXPECT_TRUE(fs::exists(target)) << target;
    };
    saveTraces(traceWindow, kNativeFormat, shell::save_traces::AllTraces, files / "group.grf");
    saveTraces(traceWindow, kTabText, shell::save_traces::FirstTrace, files / "trace.txt");
    saveTraces(traceWindow, kSemicolonText, shell::save_traces::FirstTrace, files / "trace.csv");

    // The first window's workbook (of the trace that cursor 1 is on).
    auto cursorOnFirstTrace = [&](int window) {
        ASSERT_TRUE(shell::display_ui::windowGraph(window)->setCursorIndex(
            1, filesState().waveInfo.at(window, 0).descriptor.plotHandle, 0));
    };
    cursorOnFirstTrace(traceWindow);
    shell::options::GestionOptions(0, shell::options::kItemExcel, 0);
    const int excel = shell::panelHandle(shell::panel_number::ExcelPanel);
    ui::setValue(excel, xp::Folder, files.string());
    ui::raiseControlEvent(excel, xp::Run, ui::Event::Commit, 0, 0);
    ui::raiseControlEvent(excel, xp::Export, ui::Event::Commit, 0, 0);

    // A recording: its text table and its workbook.
    shell::OuvertureEnregistreur(source("run.rec", frameRecording(9, 2.5f, 50)), 1, 0);
    const int recorderWindow = sh().grafic;
    ASSERT_NE(recorderWindow, traceWindow);
    saveTraces(recorderWindow, kSemicolonText, shell::save_traces::AllTraces, files / "recorder.csv");
    cursorOnFirstTrace(recorderWindow);
    ui::raiseControlEvent(excel, xp::Export, ui::Event::Commit, 0, 0);
    ui::raiseControlEvent(excel, xp::Quit, ui::Event::Commit, 0, 0);

    // A function result.
    std::vector<double> values(1000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = std::sin(static_cast<double>(i) / 37.0) * 3.0 + 1e-7 * static_cast<double>(i);
    shell::FunctionResultWindow result;
    result.title = "FFT 4";
    result.kind = 21;
    result.xAxisMapping = 1;
    result.traceSlots[2] = shell::ResultTrace{120, 0.25, 5.0, 0.4, 888, 10.0, 0.1, 1, 2, 0, "dBV", values};
    result.insertedTexts[0] = {3, 1.5, 2.75, "peak"};
    ASSERT_EQ(shell::saveFunctionResult(files / "result.sfc", result,
                                        [](std::string_view s) { return std::string(s); }),
              shell::SaveOutcome::Written);

    // What the program reads back is opened again, with a text trace of both decimal separators.
    for (const char* name : {"group.grf", "result.sfc"})
        EXPECT_EQ(SelectionFichier(files / name), 0) << name;
    std::string text = "Trigger: CH1 rising\n";
    for (int line = 2; line <= 6; ++line)
        text += fmt::format("header line {}\n", line);
    text += "Time\tCH1\ns\tV\n";
    for (int i = 0; i < 200; ++i) {
        std::string row = fmt::format("{:.6e}\t{:.4f}\n", i * 2.5e-4, std::sin(i / 9.0) * 1.75);
        if (i % 2) std::replace(row.begin(), row.end(), '.', ',');
        text += row;
    }
    answerNextChoice(column_choice::List, 0, column_choice::Ok);
    EXPECT_EQ(SelectionFichier(source("logger.trc", Bytes(text.begin(), text.end()))), 0);
    EXPECT_TRUE(errorNumbers().empty()) << fmt::format("messages {}", fmt::join(errorNumbers(), " "));
    vk::test::spit(files / "reloaded.txt", windowsAsRead());

    // The settings: written whole as at exit with the save switch on, then read and written again;
    // the file server's.
    ASSERT_TRUE(shell::config::SauvegardeIni(files / "vkdoran.ini", shell::configFromTables()));
    shell::config::ConfigData settings;
    ASSERT_EQ(shell::config::readConfigFile(files / "vkdoran.ini", settings),
              shell::config::ReadStatus::Valid);
    ASSERT_TRUE(shell::config::SauvegardeIni(files / "vkdoran-again.ini", settings));
    namespace ftp = instrument::ftp;
    ftp::loadFtpSettings();
    fs::copy_file(ftp::ftpSettingsPath(), files / "ftpserver.ini");
    vk::test::spit(files / "ftpserver-again.ini",
                   ftp::formatFtpSettings(ftp::parseFtpSettings(vk::test::slurp(files / "ftpserver.ini"))));
}

// openpyxl reads each workbook whole; their parts are compared with the first's.
QJsonObject readWorkbooks(const QStringList& books) {
    QProcess p;
    p.start("/usr/bin/python3",
            QStringList{VKDORAN_SOURCE_DIR "/tests/analysis/xlsx_locale_runs.py"} + books);
    p.waitForFinished(120000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

TEST(LocaleFiles, EveryFileIsTheSameWhateverTheLocale) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path base = dir.path().toStdString();
    const auto results = vk::testing::runUnderEveryLocale(kChildTest, base);
    for (std::size_t r = 0; r < results.size(); ++r) {
        SCOPED_TRACE(vk::testing::kRunLocales[r].name);
        for (const auto& name : kExpectedFiles)
            EXPECT_TRUE(results[r].contains(name)) << name;
    }
    // Every file byte for byte as the "C" run wrote it; the workbooks part by part (each holds the
    // time it was made).
    for (std::size_t r = 1; r < results.size(); ++r) {
        SCOPED_TRACE(vk::testing::kRunLocales[r].name);
        for (const auto& [name, bytes] : results[0]) {
            if (name.ends_with(".xlsx")) continue;
            const auto other = results[r].find(name);
            ASSERT_NE(other, results[r].end()) << name;
            EXPECT_TRUE(other->second == bytes) << name << " differs from the \"C\" run's";
        }
    }
    for (const char* book : {"vkdoran01.xlsx", "vkdoran02.xlsx"}) {
        SCOPED_TRACE(book);
        QStringList books;
        for (const auto& locale : vk::testing::kRunLocales)
            books << QString::fromStdString((base / locale.name / "files" / book).string());
        const QJsonObject read = readWorkbooks(books);
        EXPECT_EQ(QJsonDocument(read["errors"].toArray()).toJson(QJsonDocument::Compact).toStdString(),
                  "[null,null,null]");
        EXPECT_EQ(QJsonDocument(read["differences"].toArray()).toJson(QJsonDocument::Compact).toStdString(),
                  "[[],[]]");
        for (const auto& margins : read["margins"].toArray())
            EXPECT_EQ(QJsonDocument(margins.toArray()).toJson(QJsonDocument::Compact).toStdString(),
                      "[0.7,0.7,0.75,0.75,0.3,0.3]");
        EXPECT_GT(read["cells"].toArray()[0].toInt(), 100) << "the workbook holds the window's values";
    }
}

} // namespace
} // namespace vk::files::test
