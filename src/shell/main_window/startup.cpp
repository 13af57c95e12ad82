#include "shell/main_window/startup.h"

#include "files/files_state.h"
#include "files/trace_model.h"
#include "files/trace_placement.h"
#include "platform/clock/clock.h"
#include "platform/graph/graph_model.h"
#include "platform/paths/paths.h"
#include "platform/process/heap_policy.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"
#include "platform/ui/tray.h"
#include "shell/config/config_file.h"
#include "shell/display/display_state.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/main_window/config_glue.h"
#include "shell/main_window/shell_callbacks.h"
#include "shell/main_window/shell_services.h"
#include "shell/main_window/status_bar.h"
#include "shell/opener/opener_services.h"
#include "shell/options/gestion_options.h"
#include "shell/options/options_state.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/language_state.h"
#include "shell/text/shell_texts.h"

#include <string>

namespace vk::shell {

namespace {

namespace fs = std::filesystem;
using ui::Event;

constexpr int kSplashMilliseconds = 1000;
constexpr int kStatusBarTop = 384;

int fatal() {
    ui::prompter().message(std::string(texts::fatalTitle), std::string(texts::fatalMissingResources));
    return -1;
}

int load(int parent, const fs::path& resources, int number) {
    const int handle = ui::loadPanel(parent, resources, number);
    if (handle > 0) shellState().FenPrinc[static_cast<std::size_t>(number)] = handle;
    return handle;
}

// The template of the graph windows: the axes in the samples' raw units (X the sample index over
// the scroll bar's view, Y from -100 to 100 with 25 units a division, 0 on the centre line),
// cursor 1 attached to the trace points. The plot area keeps the markers' inset above and below,
// so that a trace's position marker points at its zero line.
void prepareGraphTemplate(int panel) {
    for (int m = graph_window::FirstMarker; m <= graph_window::LastMarker; ++m)
        ui::setVisible(panel, m, false);
    graph::GraphModel* g = ui::graphModel(panel, graph_window::Graph);
    if (!g) return;
    g->setAxisRange(graph::AxisId::X, 0, 1000);
    g->setAxisRange(graph::AxisId::Y, files::kRawAxisMin, files::kRawAxisMax);
    g->setDivisions(graph::AxisId::X, 10);
    g->setDivisions(graph::AxisId::Y, 8);
    g->setPlotInsets(files::kPlotInset, files::kPlotInset);
    g->setCursorCount(1);
    g->setCursorMode(1, graph::CursorMode::SnapToPoint);
}

void installTrayIcon() {
    auto& s = shellState();
    s.tIcon =
        std::make_unique<ui::TrayIcon>(s.directory / kTrayIconFileName, std::string(texts::programTitle),
                                       [](Event e, int item) { IconFunc(0, e, item); });
    // The item keeps the language of the start for the whole run.
    s.tIcon->addMenuItem(std::string(texts::quit.shown()));
}

} // namespace

int startUp() {
    process::keepFreedBuffersForReuse();
    auto& s = shellState();
    installShellCallbacks();
    s.directory = paths::programFolder();
    const fs::path resources = s.directory / kResourceFileName;
    options::optionsState().resourceFile = resources;
    files::openerServices().resourceFile = resources;

    // 1. The splash; without it the resource file is missing and nothing else is made.
    const int splash = load(0, resources, panel_number::SplashPanel);
    if (splash <= 0) return fatal();

    // 2, 3. Wait cursor; the splash with the version shown for a second.
    ui::WaitCursor wait;
    ui::setValue(splash, splash::Version, std::string(texts::programTitle));
    ui::setVisible(splash, splash::BuildDate, false);
    ui::installPopup(splash);
    ui::processEvents();
    clock::sleepMs(kSplashMilliseconds);

    // 4, 5. The main window and its status bar.
    const int main = load(0, resources, panel_number::MainPanel);
    if (main <= 0) return fatal();
    ui::setPanelTitle(main, std::string(texts::programTitle));
    const int bar = load(main, resources, panel_number::StatusBarPanel);
    if (bar <= 0) return fatal();
    ui::setPanelPosition(bar, kStatusBarTop, 0);
    ui::setPanelZOrder(bar, 0);
    ui::displayPanel(bar);
    ui::setAfterEventHook(bringStatusBarToFront);

    // 6, 7, 8. Background colour, tab pages, Excel panel, pop-up menu.
    s.CouleurFond = ui::panelBackground(main);
    for (int k = 0; k < kTabPages; ++k)
        s.PanelTab[static_cast<std::size_t>(k)] = ui::tabPagePanel(main, main_panel::Tabs, k);
    if (load(0, resources, panel_number::ExcelPanel) <= 0) return fatal();
    s.menu3 = ui::loadMenuBar(0, resources, kGraphContextMenuBar);
    if (s.menu3 <= 0) return fatal();

    // 9, 10. The configuration places the main window and applies the language.
    s.repIni = config::configFilePath();
    loadConfiguration();
    ui::displayPanel(main);

    // 11. Tray icon with its Quit item.
    installTrayIcon();

    // 12, 13. Graph template and the first graph window.
    const int graphTemplate = load(main, resources, panel_number::GraphTemplatePanel);
    if (graphTemplate <= 0) return fatal();
    prepareGraphTemplate(graphTemplate);
    GestionFichier(0, cmd::FileNew, nullptr, main);

    // 14. Splash away, normal cursor.
    ui::removePopup(splash);
    wait.release();

    // 15. The connect question.
    if (ui::prompter().question(
            std::string(texts::communicationTitle.shown()), std::string(texts::connectQuestion.shown()),
            std::string(texts::noYes.shownSecond()), std::string(texts::noYes.shownFirst()), true, false))
        runOptionsCommand(options::kItemCommunication, main);
    return 0;
}

int runVkdoran() {
    if (startUp() < 0) return 1;
    ui::setMainCallback([](Event e) { MainCallBack(0, 0, e); });
    const int result = ui::runUserInterface();
    ui::setMainCallback({});
    shutDownShell();
    return result;
}

void shutDownShell() {
    ui::setAfterEventHook({});
    ui::processEvents();
    auto& s = shellState();
    s.tIcon.reset();
    if (s.menu3 > 0) ui::discardMenuBar(s.menu3);
    ui::discardAllPanels();
    ui::processEvents();
    resetShellState();
    display::resetDisplayState();
    files::resetFilesState();
    resetLanguageState();
}

} // namespace vk::shell
