#include "shell/main_window/sortir.h"

#include "instrument/instrument_globals.h"
#include "instrument/instrument_session.h"
#include "platform/paths/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"
#include "platform/ui/tray.h" // IWYU pragma: keep (the icon is destroyed here)
#include "shell/graph_windows/file_commands.h"
#include "shell/graph_windows/window_layout.h"
#include "shell/main_window/config_glue.h"
#include "shell/main_window/shortcuts.h"
#include "shell/shell_hooks.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/shell_texts.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace vk::shell {

namespace {

using ui::Event;

constexpr int kStatusBarHeight = 24;
constexpr int kActivePageColour = 0xE4EDF9;
constexpr int kPageColour = 0xC4D5E6;

bool runShortcut(int panel, int keyCode) {
    const auto shortcut = shortcutFor(keyCode);
    if (!shortcut) return false;
    switch (shortcut->group) {
    case ShortcutGroup::File:
        GestionFichier(0, shortcut->command, nullptr, panel);
        break;
    case ShortcutGroup::Edit:
        GestionEdition(0, shortcut->command, nullptr, panel);
        break;
    case ShortcutGroup::Display:
        GestionAffichage(0, shortcut->command, nullptr, panel);
        break;
    case ShortcutGroup::Help:
        GestionAide(0, shortcut->command, nullptr, panel);
        break;
    case ShortcutGroup::Window:
        GestionFenetre(0, shortcut->command, nullptr, panel);
        break;
    }
    return true;
}

void keepGraphWindowInFront() {
    const auto& s = shellState();
    if (s.grafic >= 0 && s.grafic < s.nb_panel)
        ui::setActivePanel(s.Info[static_cast<std::size_t>(s.grafic)].panel);
}

// Whether the panel is one of the shell's own (graph windows, panels kept in FenPrinc): those are
// never closed as viewers.
bool isShellPanel(int panel) {
    const auto& s = shellState();
    if (windowIndexOfPanel(panel) >= 0) return true;
    return std::find(s.FenPrinc.begin(), s.FenPrinc.end(), panel) != s.FenPrinc.end();
}

void closeViewer(int panel) {
    if (isShellPanel(panel)) return;
    auto& owned = shellState().ownedViewerFiles;
    const auto it =
        std::find_if(owned.begin(), owned.end(), [panel](const auto& e) { return e.first == panel; });
    if (it != owned.end()) {
        std::error_code ec;
        std::filesystem::remove(it->second, ec);
        owned.erase(it);
    }
    ui::discardPanel(panel);
}

void discardSlot(int number) {
    int& slot = shellState().FenPrinc[static_cast<std::size_t>(number)];
    if (slot > 0) ui::discardPanel(slot);
    slot = 0;
}

void exitSequence() {
    auto& s = shellState();
    saveConfigurationAtExit();
    const bool quit = ui::prompter().question(
        std::string(texts::quit.shown()), std::string(texts::quitQuestion.shown()),
        std::string(texts::noYes.shownSecond()), std::string(texts::noYes.shownFirst()), true, false);
    if (!quit) return;

    auto& g = instrument::instrumentGlobals();
    if (g.ouverture != 0 || g.session) instrument::dvKT5833_close(g.session);
    // The hidden working files (trace backing files, the trace clipboard, transfer temporaries)
    // all live in the run's private folder.
    paths::removeWorkFolder();
    for (int i = 0; i < s.nb_panel; ++i)
        s.Info[static_cast<std::size_t>(i)].recorderTimes.clear();
    ui::quitUserInterface(0);

    for (int number : {panel_number::ExcelPanel, panel_number::GraphTemplatePanel, panel_number::SplashPanel,
                       panel_number::StatusBarPanel})
        discardSlot(number);
    if (s.menu3 > 0) ui::discardMenuBar(s.menu3);
    s.menu3 = 0;
    for (int i = 0; i < s.nb_panel; ++i)
        ui::discardPanel(s.Info[static_cast<std::size_t>(i)].panel);
    discardSlot(panel_number::MainPanel);
    if (s.Excel.started) FermetureExcel();
    // Removed once the current event is over: the exit may run from the tray menu's own callback.
    ui::postToUi([] { shellState().tIcon.reset(); });
}

} // namespace

void layoutMainWindow() {
    const auto& s = shellState();
    const int main = mainPanel();
    if (main <= 0) return;
    const ui::Rect r = ui::panelRect(main);
    ui::setControlWidth(main, main_panel::Tabs, r.width + 5);
    for (std::size_t k = 0; k < kTabPages; ++k)
        ui::setControlWidth(s.PanelTab[k], kTabBackdrops[k], r.width);
    if (const int bar = panelHandle(panel_number::StatusBarPanel)) {
        ui::setPanelSize(bar, kStatusBarHeight, r.width);
        ui::setPanelPosition(bar, r.height - kStatusBarHeight, 0);
    }
}

void paintTabPages() {
    const auto& s = shellState();
    const int active = ui::activeTabPage(mainPanel(), main_panel::Tabs);
    for (int k = 0; k < kTabPages; ++k)
        ui::setPanelBackground(s.PanelTab[static_cast<std::size_t>(k)],
                               k == active ? kActivePageColour : kPageColour);
}

void markViewerFileOwned(int viewerPanel, const std::filesystem::path& file) {
    shellState().ownedViewerFiles.emplace_back(viewerPanel, file);
}

int Sortir(int panel, ui::Event event, int eventData1, int) {
    const int main = mainPanel();
    switch (event) {
    case Event::KeyPress:
        return runShortcut(panel, eventData1) ? 1 : 0;
    case Event::GotFocus:
        if (panel == main) keepGraphWindowInFront();
        break;
    case Event::PanelSize:
    case Event::PanelSizing:
        if (panel == main) layoutMainWindow();
        break;
    case Event::Close:
        if (panel == main)
            exitSequence();
        else
            closeViewer(panel);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace vk::shell
