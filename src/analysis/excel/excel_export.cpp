/*
 * Drives the export of the active graph window from its options panel to a workbook on disk. The
 * run button checks the folder and unlocks the export button, which checks the window, settles the
 * target file, has layOut build the whole Workbook in memory and hands it to writeXlsx. Folder,
 * file name, started flag and counter live in the Excel record of the shell state, so they outlast
 * hiding the panel, and showExcelPanel fills the controls from them. installExcelExport has to run
 * before the panel's callbacks and the Options command can reach this code.
 */
#include "analysis/excel/excel_export.h"

#include "analysis/excel/excel_texts.h"
#include "analysis/excel/export_layout.h"
#include "analysis/excel/xlsx_file.h"
#include "platform/graph/graph_model.h"
#include "platform/paths/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"
#include "platform/ui/registry.h"
#include "shell/display/readouts.h"
#include "shell/display/window_kinds.h"
#include "shell/display_ui/window_access.h"
#include "shell/errors/popup_erreur.h"
#include "shell/options/options_hooks.h"
#include "shell/options/options_state.h"
#include "shell/options/options_texts.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/dialog_texts.h"
#include "shell/text/shell_texts.h"

#include <fmt/format.h>
#include <system_error>

namespace vk::analysis::excel {

namespace fs = std::filesystem;
using ui::Event;

namespace {

// Numbered messages.
constexpr int kNoActiveWindow = 4;
constexpr int kFolderNotFound = 10;
constexpr int kWriteFailed = 12;
constexpr int kNoWaveform = 14;
constexpr int kPersistenceWindow = 27;

namespace window_kind = shell::display::window_kind;

int excelPanel() {
    return shell::panelHandle(shell::panel_number::ExcelPanel);
}

std::string shown(const shell::LocalText& t) {
    return std::string(t.shown());
}

// The words are passed by position, so their order here has to follow the members of ExportWords;
// swapping two would put the wrong text into headings without any error.
ExportWords currentWords() {
    return {shown(texts::extension),
            shown(texts::defauts),
            shown(texts::date),
            shown(texts::attendre),
            shown(shell::options::texts::attention),
            shown(texts::decalibr)};
}

void setDimmed(int panel, std::initializer_list<int> controls, bool dimmed) {
    for (int c : controls)
        ui::setDimmed(panel, c, dimmed);
}

// The progress pop-up: percentages and the abort button, polled without waiting.
class ProgressPopup : public ExportProgress {
public:
    // A handle of zero or less means there is no pop-up. start then does nothing and show answers
    // true, so the export still runs, without progress display or abort button.
    ProgressPopup() {
        panel_ = ui::loadPanel(0, shell::shellState().directory / shell::kResourceFileName,
                               excel_progress::Number);
        if (panel_ > 0) ui::installPopup(panel_);
    }
    // The pop-up is taken down before its panel is discarded. Being a destructor, this also
    // happens when an exception leaves the export.
    ~ProgressPopup() override {
        if (panel_ <= 0) return;
        ui::removePopup(panel_);
        ui::discardPanel(panel_);
    }
    ProgressPopup(const ProgressPopup&) = delete;
    ProgressPopup& operator=(const ProgressPopup&) = delete;

    void start(const std::string& line) override {
        if (panel_ <= 0) return;
        ui::setValue(panel_, excel_progress::Bar, 0);
        ui::setLabel(panel_, excel_progress::Bar, "0 %");
        ui::setValue(panel_, excel_progress::Text, line);
    }
    // Returns false only for an event of the abort button. Each call fetches at most one event
    // without waiting, and an event from any other control counts as "go on".
    bool show(int percent) override {
        if (panel_ <= 0) return true;
        ui::setValue(panel_, excel_progress::Bar, percent);
        ui::setLabel(panel_, excel_progress::Bar, fmt::format("{} %", percent));
        const auto e = ui::waitUserEvent(false);
        return !(e && e->panel == panel_ && e->control == excel_progress::Abort);
    }
    void warn(const std::string& title, const std::string& text) override {
        // The export runs under a wait cursor; the normal one is shown for as long as the user has
        // the message to answer.
        ui::NormalCursor normal;
        ui::prompter().message(title, text);
    }

private:
    int panel_ = 0;
};

// The plotted traces of window w: descriptors with the X and Y values of their plots.
std::array<ExportSlot, files::kSlotCount> plottedSlots(int w) {
    // The points are copied out of the plots, so the layout works on arrays of its own.
    std::array<ExportSlot, files::kSlotCount> out{};
    const auto& traces = shell::display_ui::windowTraces(w);
    const graph::GraphModel* graph = shell::display_ui::windowGraph(w);
    for (std::size_t t = 0; t < out.size(); ++t) {
        const auto& d = traces[t].descriptor;
        auto& s = out[t];
        // Every slot's descriptor: the X trace of an XY window scales X without a plot of its own.
        s.descriptor = d;
        // A missing graph, a handle of 0 or an unknown plot leaves present false, and
        // layoutTraceWindow then skips the slot.
        const graph::Plot* plot = graph && d.plotHandle ? graph->plot(d.plotHandle) : nullptr;
        if (!plot) continue;
        s.present = true;
        const std::size_t n = std::min(plot->pointCount(), files::kMaxDoubleSamples);
        s.x.resize(n);
        s.y.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            s.x[i] = plot->xAt(i);
            s.y[i] = plot->yAt(i);
        }
    }
    return out;
}

// True when cursor 1 sits on a plot that exists. The count is tested before the cursor is asked
// for, and the index before the plot is looked up, so each step relies on the one before it.
bool cursorOnPlot(int w) {
    const graph::GraphModel* graph = shell::display_ui::windowGraph(w);
    if (!graph || graph->cursorCount() < 1) return false;
    const auto index = graph->cursorIndex(1);
    return index.plot >= 0 && graph->plot(index.plot) != nullptr;
}

// Picks the layout by window kind. Recorder windows bring their time records and the date style,
// all others the name of the Y axis and the slot that supplies X in an XY window. Without a graph
// the axis name stays empty.
Workbook layOut(int w, ExportProgress& progress) {
    Workbook book;
    const auto& record = shell::windowRecord(w);
    const ExportWords words = currentWords();
    if (record.kind == window_kind::Recorder) {
        RecorderWindowExport r;
        r.traces = plottedSlots(w);
        r.records = record.recorderTimes;
        r.twelveHour = shell::options::optionsState().FormatDate == shell::options::kDateAmerican;
        layoutRecorderWindow(r, words, book, progress);
    } else {
        TraceWindowExport t;
        t.kind = record.kind;
        t.traces = plottedSlots(w);
        if (const auto* graph = shell::display_ui::windowGraph(w))
            t.yAxisName = graph->axis(graph::AxisId::Y).name;
        t.xySlot = record.xySource;
        layoutTraceWindow(t, words, book, progress);
    }
    return book;
}

// Checks the folder and opens the way to the export. Afterwards Run, Folder and Browse are dimmed,
// so the checked folder can no longer be changed from the panel. If the check fails, the buttons
// stay as they were and the user can correct the entry.
void runButton(int panel) {
    auto& excel = shell::shellState().Excel;
    excel.folder = ui::stringValue(panel, excel_panel::Folder);
    // With an error code the check does not throw on a path that cannot be read; such a path
    // simply counts as no directory.
    std::error_code ec;
    if (!fs::is_directory(excel.folder, ec)) {
        shell::PopupErreur(kFolderNotFound);
        return;
    }
    ui::setValue(panel, excel_panel::Message, shown(texts::messag_pret));
    // showExcelPanel reads this flag to dim the same buttons when the panel is opened again.
    excel.started = 1;
    setDimmed(panel, {excel_panel::Run, excel_panel::Folder, excel_panel::Browse}, true);
    ui::setDimmed(panel, excel_panel::Export, false);
    ui::setActiveControl(panel, excel_panel::Export);
}

// The panel is only hidden, so its handle stays valid. The active graph window, if there is one,
// is brought back.
void quitButton(int panel) {
    ui::hidePanel(panel);
    const int w = shell::display_ui::activeWindowIndex();
    if (w >= 0) shell::display_ui::activateWindow(w);
}

void browseButton(int panel) {
    auto& excel = shell::shellState().Excel;
    // The pop-up starts in the current folder, as the program's other choosers do.
    std::error_code ec;
    const auto chosen = ui::prompter().selectFolder(shown(texts::travail), fs::current_path(ec));
    if (!chosen) return;
    std::string folder = chosen->string();
    // Trailing separators are removed, but the last character is kept, so "/data//" becomes
    // "/data" and a lone "/" survives.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    excel.folder = folder;
    ui::setValue(panel, excel_panel::Folder, folder);
}

} // namespace

// Counter 0 gives "vkdoran01.xlsx" and 9 gives "vkdoran10.xlsx". Two digits are a minimum: 99
// gives "vkdoran100.xlsx".
std::string proposedFileName(int fileCounter) {
    return fmt::format("vkdoran{:02}.xlsx", fileCounter + 1);
}

int LancerExcel(int panel, int control, Event event, int, int) {
    if (event != Event::Commit) return 0;
    switch (control) {
    case excel_panel::Run:
        runButton(panel);
        break;
    case excel_panel::Quit:
        quitButton(panel);
        break;
    case excel_panel::Browse:
        browseButton(panel);
        break;
    default:
        break;
    }
    return 0;
}

// All refusals come before the buttons are dimmed, so each early return leaves the panel usable.
// The file itself is touched only by writeXlsx at the end.
int ExporterExcel(int panel, int, Event event, int, int) {
    if (event != Event::Commit) return 0;
    const int w = shell::display_ui::activeWindowIndex();
    if (w < 0) return shell::PopupErreur(kNoActiveWindow), 0;
    if (shell::windowRecord(w).kind == window_kind::Persistence)
        return shell::PopupErreur(kPersistenceWindow), 0;
    if (!cursorOnPlot(w)) return shell::PopupErreur(kNoWaveform), 0;

    auto& excel = shell::shellState().Excel;
    // The state keeps the name as typed, while the file gets the sanitized one. A name that
    // sanitizing rejects is reported like a failed write.
    excel.sheetName = ui::stringValue(panel, excel_panel::FileName);
    // The name is kept inside the working folder.
    const auto name = paths::sanitizeFileName(excel.sheetName);
    if (!name) return shell::PopupErreur(kWriteFailed), 0;
    const fs::path target = fs::path(excel.folder) / *name;
    std::error_code ec;
    if (fs::exists(target, ec)) {
        ui::GenericPrompt ask;
        ask.title = shown(texts::titre_feuille);
        ask.text = shown(texts::messag_ecras);
        // The pair is stored as no, yes and is turned round here, so button 1 is yes. Enter picks
        // it and Esc picks button 2; any answer but 1 leaves the existing file alone.
        ask.buttons = {std::string(texts::cmdOui.shownSecond()), std::string(texts::cmdOui.shownFirst())};
        ask.enterButton = 1;
        ask.escapeButton = 2;
        if (ui::prompter().generic(ask) != 1) return 0;
    }

    // The progress pop-up fetches user events while the layout runs. Dimming these two keeps the
    // user from starting another export or closing the panel in the middle of it.
    setDimmed(panel, {excel_panel::Export, excel_panel::Quit}, true);
    std::string failure;
    {
        // These two live only in this inner scope, so the pop-up and the wait cursor are gone
        // before any error message appears.
        ui::WaitCursor wait;
        ProgressPopup progress;
        // An abort only cuts the layout short: the workbook then holds what was laid out so far
        // and is still written.
        const Workbook book = layOut(w, progress);
        ui::setValue(panel, excel_panel::Message, shown(texts::messag_mifo));
        failure = writeXlsx(book, target);
    }
    setDimmed(panel, {excel_panel::Export, excel_panel::Quit}, false);
    ui::setActiveControl(panel, excel_panel::Quit);
    // writeXlsx reports success with an empty string.
    if (!failure.empty()) {
        // The old file, if any, is untouched; the counter stays.
        shell::PopupErreur(kWriteFailed);
        return 0;
    }
    ui::setValue(panel, excel_panel::Message, shown(texts::messag_fin));
    // Counted only after a successful write, so a failed attempt keeps its proposed name. Starting
    // from counter 0, the first export raises it to 1 and the next proposal is "vkdoran02.xlsx".
    ++excel.fileCounter;
    excel.sheetName = proposedFileName(excel.fileCounter);
    ui::setValue(panel, excel_panel::FileName, excel.sheetName);
    return 0;
}

void TraducExcel(int panel) {
    namespace tx = shell::texts;
    ui::setLabel(panel, excel_panel::Browse, shown(tx::browse));
    ui::setLabel(panel, excel_panel::Folder, shown(tx::workingDirectory));
    ui::setLabel(panel, excel_panel::Run, shown(tx::runButton));
    ui::setLabel(panel, excel_panel::Export, shown(tx::exportButton));
    ui::setLabel(panel, excel_panel::Quit, shown(tx::quit));
    ui::setLabel(panel, excel_panel::FileName, shown(tx::sheetName));
    ui::setLabel(panel, excel_panel::Message, shown(tx::messageLabel));
}

// Puts the stored state into the controls. Defaults are filled in only where folder or name is
// empty, so earlier entries survive, and labels are set on each showing so that they follow a
// change of language.
void showExcelPanel() {
    const int panel = excelPanel();
    if (panel <= 0) return;
    TraducExcel(panel);
    auto& excel = shell::shellState().Excel;
    if (excel.folder.empty()) excel.folder = paths::userFolder().string();
    if (excel.sheetName.empty()) excel.sheetName = proposedFileName(excel.fileCounter);
    ui::setValue(panel, excel_panel::Folder, excel.folder);
    ui::setValue(panel, excel_panel::FileName, excel.sheetName);
    // Export and the three folder controls are dimmed in opposition: before a successful Run only
    // the folder controls work, after it only Export.
    const bool started = excel.started != 0;
    setDimmed(panel, {excel_panel::Run, excel_panel::Folder, excel_panel::Browse}, started);
    ui::setDimmed(panel, excel_panel::Export, !started);
    ui::displayPanel(panel);
}

void installExcelExport() {
    ui::registerCallback("LancerExcel", LancerExcel);
    ui::registerCallback("ExporterExcel", ExporterExcel);
    // The Options command reaches the panel through this hook instead of calling it directly.
    shell::options::optionsHooks().excelOptions = showExcelPanel;
}

} // namespace vk::analysis::excel
