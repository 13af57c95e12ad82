#include "shell/main_window/config_glue.h"

#include "files/files_state.h"
#include "instrument/instrument_globals.h"
#include "platform/message_numbers.h"
#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "platform/ui/registry.h"
#include "shell/config/charge_config.h"
#include "shell/config/config_file.h"
#include "shell/errors/popup_erreur.h"
#include "shell/layout/screen_fit.h"
#include "shell/main_window/language_titles.h"
#include "shell/main_window/shell_services.h"
#include "shell/main_window/sortir.h"
#include "shell/main_window/status_bar.h"
#include "shell/options/options_state.h"
#include "shell/options/options_tab.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/language_state.h"

namespace vk::shell {

namespace {

constexpr int kFirstLanguageCommand = 42;

int optionsTab() {
    return shellState().PanelTab[tab_page::Options];
}

void runTimeDefaults() {
    auto& s = shellState();
    s.Excel.started = 0;
    s.Excel.fileCounter = 0;
    s.titre = 1;
    s.grafic = kNoGraph;
    s.nb_panel = 0;
    instrument::instrumentGlobals().ouverture = 0;
}

void placeMainWindow(const config::MainGeometry& g) {
    const int main = mainPanel();
    auto& s = shellState();
    // A placement of no size (an old file's placeholder) keeps the resource file's geometry.
    if (g.height > 0 && g.width > 0) {
        const layout::WindowRect stored{g.top, g.left, g.height, g.width};
        const auto& screen = shellServices().screenArea;
        const layout::WindowRect placed = screen ? layout::fitOnScreen(stored, screen()) : stored;
        ui::setPanelRect(main, {placed.top, placed.left, placed.height, placed.width});
        s.storedMainRect = stored;
        s.placedMainRect = placed;
        s.mainPlaced = true;
    }
    if (g.zoomState == static_cast<int>(ui::WindowState::Minimised) ||
        g.zoomState == static_cast<int>(ui::WindowState::Maximised))
        ui::setPanelWindowState(main, static_cast<ui::WindowState>(g.zoomState));
    layoutMainWindow();
}

// Steps 6 and 7: the values go to their tables, the switches and rings of the main window show them.
void applySettings(const config::ConfigData& d) {
    auto& s = shellState();
    auto& g = instrument::instrumentGlobals();
    s.premInstall = d.premInstall;
    s.Excel.folder = d.excelFolder;
    s.color = d.color;
    options::optionsState().FormatDate = d.FormatDate;
    s.Impress = d.Impress;
    languageState().langue = d.langue;
    g.IdRessource = d.IdRessource;
    g.ressource = d.ressource;
    for (std::size_t i = 0; i < d.TabCol.size(); ++i)
        g.TabCol[i] = static_cast<std::uint32_t>(d.TabCol[i]);
    files::filesState().nom = d.nom;

    const int options = optionsTab();
    ui::setValue(options, options::kTabSaveSwitch, d.saveOnExit ? 1 : 0);
    const int file = s.PanelTab[tab_page::File];
    ui::clearItems(file, file_tab::Recent);
    for (std::size_t k = 0; k < d.nom.size(); ++k)
        if (!d.nom[k].empty() && d.nom[k][0] == '_')
            ui::insertItem(file, file_tab::Recent, -1, d.nom[k], static_cast<int>(k));
    ui::setValue(options, options::kTabEuropean, 1 - d.FormatDate);
    ui::setValue(options, options::kTabAmerican, d.FormatDate);
    ui::setValue(options, options::kTabLanguage, d.langue);
    // The Options tab applies the language (and retitles the main window) when it is there.
    if (const ui::Callback optionsCallback = ui::findCallback("GestionOptions2"))
        optionsCallback(options, options::kTabLanguage, ui::Event::Commit, 0, 0);
    else
        ChangementLangue();
}

void showDisconnected() {
    ui::setActiveTabPage(mainPanel(), main_panel::Tabs, tab_page::File);
    paintTabPages();
    AfficheCom(0);
}

void sessionDefaults() {
    auto& s = shellState();
    s.FenPrinc[panel_number::CommunicationPanel] = 0;
    s.FenPrinc[panel_number::ControlPanel] = 0;
    instrument::DialCom::clear();
    auto& setUp = instrument::instrumentGlobals().SetUp;
    setUp.liveCursorReadouts = 0;
    setUp.liveGrid = 1;
}

void applyLanguage(int langue) {
    languageState().langue = langue;
    runOptionsCommand(kFirstLanguageCommand + langue, mainPanel());
    // The ring was set from the file before the choice: it shows the language chosen now.
    options::showLanguageChoice(langue);
    ChangementLangue();
}

void firstStartDone(const config::ConfigData& d) {
    auto& s = shellState();
    s.premInstall = d.premInstall;
    s.Excel.folder = d.excelFolder;
}

} // namespace

config::MainGeometry mainWindowGeometry() {
    const int main = mainPanel();
    const ui::Rect r = ui::panelRect(main);
    const auto state = static_cast<int>(ui::panelWindowState(main));
    const auto& s = shellState();
    // Not moved or resized since it was brought within the screen: the file keeps its values.
    if (s.mainPlaced && layout::WindowRect{r.top, r.left, r.height, r.width} == s.placedMainRect) {
        const layout::WindowRect& k = s.storedMainRect;
        return {k.top, k.left, k.height, k.width, state};
    }
    return {r.top, r.left, r.height, r.width, state};
}

config::ConfigData configFromTables() {
    const auto& s = shellState();
    const auto& g = instrument::instrumentGlobals();
    config::ConfigData d;
    d.premInstall = s.premInstall;
    d.saveOnExit = ui::intValue(optionsTab(), options::kTabSaveSwitch) != 0 ? 1 : 0;
    d.excelFolder = s.Excel.folder;
    d.color = s.color;
    d.langue = languageState().langue;
    d.FormatDate = options::optionsState().FormatDate;
    d.IdRessource = g.IdRessource;
    d.ressource = g.ressource;
    d.main = mainWindowGeometry();
    d.Impress = s.Impress;
    for (std::size_t i = 0; i < d.TabCol.size(); ++i)
        d.TabCol[i] = static_cast<int>(g.TabCol[i]);
    d.nom = files::filesState().nom;
    return d;
}

void loadConfiguration() {
    auto& s = shellState();
    config::ConfigData data = configFromTables();
    config::ChargeConfigPaths paths = config::defaultChargeConfigPaths();
    paths.file = s.repIni;
    config::ChargeConfigHooks hooks;
    hooks.runTimeDefaults = runTimeDefaults;
    hooks.currentMainGeometry = mainWindowGeometry;
    hooks.showError = [](int n) { PopupErreur(n); };
    hooks.placeMainWindow = placeMainWindow;
    hooks.applySettings = applySettings;
    hooks.showDisconnected = showDisconnected;
    hooks.sessionDefaults = sessionDefaults;
    hooks.askLanguage = [] {
        const auto& choose = shellServices().chooseLanguage;
        return choose ? choose() : -1;
    };
    hooks.applyLanguage = applyLanguage;
    hooks.firstStartDone = firstStartDone;
    config::ChargeConfig(data, paths, hooks);
}

void saveConfigurationAtExit() {
    const config::ConfigData data = configFromTables();
    if (!config::saveConfigAtExit(shellState().repIni, data, data.saveOnExit != 0))
        PopupErreur(msg::IniNotFound);
}

} // namespace vk::shell
