#include "shell/graph_windows/file_commands.h"

#include "files/files_state.h"
#include "files/trace_model.h"
#include "platform/graph/graph_model.h"
#include "platform/message_numbers.h"
#include "platform/text/encoding.h"
#include "platform/ui/clipboard_print.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"
#include "shell/display/display_commands.h"
#include "shell/display/display_state.h"
#include "shell/errors/popup_erreur.h"
#include "shell/graph_windows/result_window.h"
#include "shell/graph_windows/save_dialog.h"
#include "shell/graph_windows/window_layout.h"
#include "shell/main_window/sortir.h"
#include "shell/opener/trace_opener.h"
#include "shell/results/save_route.h"
#include "shell/shell_hooks.h"
#include "shell/state/colour_entries.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/open_dialog.h"
#include "shell/text/shell_texts.h"
#include "shell/windows_files/backing_files.h"
#include "shell/windows_files/window_close.h"

#include "platform/paths/paths.h"

#include <array>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace vk::shell {

namespace {

namespace fs = std::filesystem;
using ui::Event;

constexpr int kMaxWindows = files::kWindowCount;
constexpr int kNewWindowHeight = 380;
constexpr int kNewWindowWidth = 675;
constexpr int kHighlight = 0xFFCC00;

int displayTab() {
    return shellState().PanelTab[tab_page::Display];
}

int fileTab() {
    return shellState().PanelTab[tab_page::File];
}

// The scroll bar of a new window: range 0 to 99999, view 1000, in the main window's colour.
int createScrollBar(int panel) {
    ui::ControlDef def;
    def.kind = "scrollbar";
    def.name = "GraphScroll";
    def.rect = {kNewWindowHeight - 16, 0, 16, 380};
    def.min = 0;
    def.max = 99999;
    def.pageSize = 1000;
    def.value = 0;
    def.callback = "ScrollBarCallback";
    def.background = shellState().CouleurFond;
    return ui::newControl(panel, def);
}

// Items after the removed one take the index of their window again.
void renumberSelectorFrom(int first) {
    const int tab = displayTab();
    const int count = ui::itemCount(tab, display_tab::WindowSelector);
    for (int k = first; k < count; ++k) {
        const std::string label = ui::itemLabel(tab, display_tab::WindowSelector, k);
        ui::deleteItems(tab, display_tab::WindowSelector, k, 1);
        ui::insertItem(tab, display_tab::WindowSelector, k, label, k);
    }
}

// "Words (*.a);Words (*.b;*.c)" into its entries (a ';' inside parentheses stays).
std::vector<std::string> splitTypeList(const std::string& list) {
    std::vector<std::string> out;
    std::string current;
    int depth = 0;
    for (char c : list) {
        if (c == '(') ++depth;
        if (c == ')' && depth > 0) --depth;
        if (c == ';' && depth == 0) {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

std::string shown(std::string_view s) {
    return std::string(s);
}

void saveFunctionResultWindow(int g) {
    ResultWindowData data;
    fillResultWindow(g, data);
    if (!firstTraceSlot(data.window)) {
        PopupErreur(msg::NoWaveformInGraph);
        return;
    }
    const auto target = chooseSfcTarget();
    if (!target) return;
    const auto encode = [](std::string_view utf8) { return text::utf8ToCp1252(utf8); };
    switch (saveFunctionResult(*target, data.window, encode)) {
    case SaveOutcome::Written:
        break;
    case SaveOutcome::NoTrace:
        PopupErreur(msg::NoWaveformInGraph);
        break;
    case SaveOutcome::WriteFailed:
        PopupErreur(msg::WriteError);
        break;
    }
}

} // namespace

void CmdFileNew() {
    auto& s = shellState();
    if (s.nb_panel >= kMaxWindows) {
        PopupErreur(msg::TooManyWindows);
        return;
    }
    const int i = s.nb_panel;
    const std::string title = fmt::format("{}{}", texts::graph.shown(), s.titre);
    const int handle = ui::duplicatePanel(mainPanel(), panelHandle(panel_number::GraphTemplatePanel), title,
                                          40 * i + 132, 20 * i + 3);
    if (handle <= 0) return;
    s.grafic = i;
    ui::insertItem(displayTab(), display_tab::WindowSelector, -1, title, i);

    GraphWindow& info = windowRecord(i);
    info = GraphWindow{};
    info.panel = handle;
    if (graph::GraphModel* g = ui::graphModel(handle, graph_window::Graph)) {
        g->setBackgroundColour(static_cast<graph::Colour>(s.color[colour_entry::Background]));
        g->setGridColour(static_cast<graph::Colour>(s.color[colour_entry::Grid]));
        g->setCursorCount(1);
        g->setCursorColour(1, static_cast<graph::Colour>(s.color[colour_entry::Cursor1]));
    }
    for (auto& t : info.insertedText)
        t.text = shown(texts::insertedText.shown());
    for (auto& trace : files::filesState().waveInfo.window(i))
        trace.descriptor.plotHandle = 0;
    display::displayWindowCreated(display::displayState(), i);

    ++s.nb_panel;
    ++s.titre;

    const int scroll = createScrollBar(handle);
    if (scroll > 0) s.GRAPH_SCROLL = scroll;

    if (!s.Nolegend) GestionAffichage(0, display::command::Scales, nullptr, mainPanel());
    s.Nolegend = 0;

    ui::setPanelSize(handle, kNewWindowHeight, kNewWindowWidth);
    RepereFenetre(handle, Event::PanelSize, kNewWindowHeight, kNewWindowWidth);
    GestionAffichage(0, display::command::Grid, nullptr, mainPanel());
    ui::displayPanel(handle);
}

void CmdFileOpen() {
    const int langue = currentLanguage();
    ui::FileRequest request;
    request.mode = ui::FileRequest::Mode::Open;
    request.title = shown(texts::openTitle.in(langue));
    std::error_code ec;
    request.folder = fs::current_path(ec);
    request.pattern = shown(openDefaultPattern(files::filesState().idxEx));
    request.filters = splitTypeList(openTypeList(langue));
    const auto chosen = ui::prompter().selectFile(request);
    if (!chosen || !fs::is_regular_file(*chosen, ec)) return;
    files::SelectionFichier(*chosen);
}

void CmdFileSave() {
    auto& s = shellState();
    if (s.grafic < 0 || s.grafic >= s.nb_panel) {
        PopupErreur(msg::NoGraphSelected);
        return;
    }
    const int kind = windowRecord(s.grafic).kind;
    switch (saveRouteForKind(kind)) {
    case SaveRoute::FunctionResult:
        saveFunctionResultWindow(s.grafic);
        break;
    case SaveRoute::TraceSelection:
        showSaveTracesPanel(s.grafic);
        break;
    case SaveRoute::InvalidGraph:
        PopupErreur(msg::InvalidGraphType);
        break;
    }
}

void CmdFileClose() {
    auto& s = shellState();
    if (s.grafic == kLiveWindowActive) {
        // The live-view button of the Control panel stops the live view and closes its window.
        if (const int control = panelHandle(panel_number::ControlPanel))
            ui::raiseControlEvent(control, kControlLiveButton, Event::Commit, 0, 0);
        return;
    }
    const int g = s.grafic;
    if (g < 0 || g >= s.nb_panel) return;
    const int count = s.nb_panel;

    ui::discardPanel(windowRecord(g).panel);
    ui::deleteItems(displayTab(), display_tab::WindowSelector, g, 1);
    applyBackingFileSteps(backingFileStepsOnClose(paths::workFolder(), g, count));
    windowRecord(g).recorderTimes.clear();
    --s.nb_panel;

    closeWindowEntry(s.Info, g, count, GraphWindow{});
    display::displayWindowClosed(display::displayState(), g, count);
    files::filesState().waveInfo.closeWindow(g, count);
    renumberSelectorFrom(g);

    s.grafic = kNoGraph;
    if (s.nb_panel > 0) GestionFenetre(0, 0, nullptr, mainPanel());
}

void CmdFilePrint() {
    auto& s = shellState();
    if (s.grafic == kNoGraph) {
        PopupErreur(msg::NoGraphSelected);
        return;
    }
    ui::PrintOptions options;
    int target = 0;
    if (s.grafic == kControlPanelActive) {
        target = panelHandle(panel_number::ControlPanel);
        options.greyScale = true;
        options.scaleToPage = false;
    } else if (s.grafic == kLiveWindowActive) {
        target = panelHandle(panel_number::RealTimePanel);
    } else if (s.grafic < s.nb_panel) {
        target = windowRecord(s.grafic).panel;
    }
    if (target <= 0) return;
    options.title = ui::panelTitle(target);
    ui::PrintSettings settings{s.Impress[0], s.Impress[1]};
    if (ui::printPanel(target, options, settings) == ui::kOk)
        s.Impress = {settings.landscape, settings.duplex};
}

void CmdFileQuit(int panel) {
    Sortir(panel, Event::Close, 0, 0);
}

void GestionFichier(int, int item, void*, int panel) {
    switch (item) {
    case cmd::FileNew:
        CmdFileNew();
        break;
    case cmd::FileOpen:
        CmdFileOpen();
        break;
    case cmd::FileSave:
        CmdFileSave();
        break;
    case cmd::FileClose:
        CmdFileClose();
        break;
    case cmd::FilePrint:
        CmdFilePrint();
        break;
    case cmd::FileQuit:
        CmdFileQuit(panel);
        break;
    case cmd::FileImport:
        if (const auto& f = shellHooks().cmdFileImport) f();
        break;
    case cmd::FileExport:
        if (const auto& f = shellHooks().cmdFileExport) f();
        break;
    default:
        break;
    }
}

namespace {

constexpr int kHighlightable[] = {file_tab::New,   file_tab::Open,   file_tab::Recent, file_tab::Save,
                                  file_tab::Close, file_tab::Import, file_tab::Export, file_tab::Print};

void clearHighlights(int panel) {
    for (int c : kHighlightable)
        ui::setBackgroundColour(panel, c, ui::kTransparent);
}

void highlight(int panel, int control) {
    if (control == file_tab::Open || control == file_tab::Recent) {
        ui::setBackgroundColour(panel, file_tab::Open, kHighlight);
        ui::setBackgroundColour(panel, file_tab::Recent, kHighlight);
    } else {
        ui::setBackgroundColour(panel, control, kHighlight);
    }
}

// The command each File tab button runs on release.
constexpr std::array<std::pair<int, int>, 7> kButtonCommands{{
    {file_tab::New, cmd::FileNew},
    {file_tab::Open, cmd::FileOpen},
    {file_tab::Save, cmd::FileSave},
    {file_tab::Close, cmd::FileClose},
    {file_tab::Import, cmd::FileImport},
    {file_tab::Export, cmd::FileExport},
    {file_tab::Print, cmd::FilePrint},
}};

int commandOfButton(int control) {
    for (const auto& [button, command] : kButtonCommands)
        if (button == control) return command;
    return 0;
}

} // namespace

int GestionFichier2(int panel, int control, ui::Event event, int, int) {
    const bool button = control >= file_tab::New && control <= file_tab::Print;
    const bool background = control >= file_tab::FirstBackground && control <= file_tab::LastBackground;
    switch (event) {
    case Event::MousePointerMove:
        if (button) highlight(panel, control);
        if (background) clearHighlights(panel);
        break;
    case Event::LeftClick:
        if (button) highlight(panel, control);
        break;
    case Event::LeftClickUp:
        clearHighlights(panel);
        if (const int id = commandOfButton(control)) GestionFichier(0, id, nullptr, panel);
        break;
    case Event::Commit:
        if (control == file_tab::Recent) {
            const int index = ui::currentIndex(panel, control);
            const std::string entry = ui::itemLabel(panel, control, index);
            const std::string_view path = files::recentEntryPath(entry);
            clearHighlights(panel);
            if (!path.empty()) files::SelectionFichier(paths::fromStoredPath(path));
        }
        break;
    default:
        break;
    }
    return 0;
}

void CtrlMenu(int dimmed) {
    const int tab = fileTab();
    ui::setDimmed(tab, file_tab::Import, dimmed != 0);
    ui::setDimmed(tab, file_tab::Export, dimmed != 0);
}

} // namespace vk::shell
