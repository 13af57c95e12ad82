#include "shell/main_window/shell_callbacks.h"

#include "instrument/instrument_globals.h"
#include "instrument/instrument_hooks.h"
#include "instrument/instrument_session.h"
#include "platform/ui/cursor.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"
#include "platform/ui/registry.h"
#include "shell/colours/colours_dialog.h"
#include "shell/display_ui/display_ui.h"
#include "shell/edit/gestion_edition.h"
#include "shell/errors/popup_erreur.h"
#include "shell/firmware/firmware_upgrade.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/graph_windows/window_layout.h"
#include "shell/help/gestion_aide.h"
#include "shell/main_window/language_titles.h"
#include "shell/main_window/shell_services.h"
#include "shell/main_window/sortir.h"
#include "shell/main_window/status_bar.h"
#include "shell/numero_fichier/numero_fichier.h"
#include "shell/opener/opener_services.h"
#include "shell/opener/window_openers.h"
#include "shell/options/ftp_server_glue.h"
#include "shell/options/gestion_options.h"
#include "shell/options/options_hooks.h"
#include "shell/options/options_state.h"
#include "shell/shell_hooks.h"
#include "shell/state/colour_entries.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/shell_texts.h"
#include "shell/viewers/viewers.h"

#include <filesystem>
#include <memory>

namespace vk::shell {

namespace {

using ui::Event;

// Graph windows hand their shortcuts to the main panel's callback.
int graphWindowCallback(int panel, int, Event event, int d1, int d2) {
    if (event == Event::KeyPress) return Sortir(panel, event, d1, d2);
    return RepereFenetre(panel, event, d1, d2);
}

ui::MenuCallback menu(void (*dispatcher)(int, int, void*, int)) {
    return [dispatcher](int menuBar, int item, int panel) { dispatcher(menuBar, item, nullptr, panel); };
}

// The instrument code's wait cursor is switched on and off; it shows while any is on.
void setInstrumentWaitCursor(bool on) {
    static std::vector<std::unique_ptr<ui::WaitCursor>> waits;
    if (on)
        waits.push_back(std::make_unique<ui::WaitCursor>());
    else if (!waits.empty())
        waits.pop_back();
}

void installErrorHooks() {
    ErrorPopupHooks h;
    h.closeSession = [] { instrument::dvKT5833_close(instrument::instrumentGlobals().session); };
    h.restoreCursor = [] {}; // the message below shows the normal cursor while it is up
    h.showMessage = [](const std::string& title, const std::string& text) {
        ui::NormalCursor normal;
        ui::prompter().message(title, text);
        return 1;
    };
    errorPopupState().hooks = std::move(h);
}

void installInstrumentHooks() {
    auto& h = instrument::instrumentHooks();
    h.popupErreur = [](int n) { PopupErreur(n); };
    h.gestionOptions = [](int item) { runOptionsCommand(item, mainPanel()); };
    h.afficheCom = [](int on) { AfficheCom(on); };
    h.setWaitCursor = setInstrumentWaitCursor;
    h.closeControlPanel = [] {
        if (const int control = panelHandle(panel_number::ControlPanel))
            ui::raisePanelEvent(control, Event::Close);
    };
    h.firmwareUpgrade = showFirmwareUpgrade;
    h.stopFtpServer = options::unregisterFtpServer;
    h.traceColour4 = [] { return static_cast<std::uint32_t>(shellState().color[colour_entry::Trace5]); };
    h.storePersistencePalette = [](const instrument::PersistencePalette& palette) {
        instrument::instrumentGlobals().TabCol = palette;
    };
    h.confirmReplace = [] {
        return ui::prompter().question(
            std::string(texts::saveTitle.shown()), std::string(texts::replaceQuestion.shown()),
            std::string(texts::noYes.shownSecond()), std::string(texts::noYes.shownFirst()), false, false);
    };
    h.chooseSaveFile = [](const std::string& proposed) {
        ui::FileRequest request;
        request.mode = ui::FileRequest::Mode::Save;
        request.title = std::string(texts::saveTitle.shown());
        std::error_code ec;
        request.folder = std::filesystem::current_path(ec);
        request.pattern = proposed;
        request.confirmOverwrite = false; // the transfer asks in the program's words
        return ui::prompter().selectFile(request);
    };
}

} // namespace

int IconFunc(int, ui::Event event, int) {
    if (event == Event::TrayMenu) Sortir(mainPanel(), Event::Close, 0, 0);
    return 0;
}

int MainCallBack(int, int, ui::Event event) {
    if (event == Event::EndTask) Sortir(mainPanel(), Event::Close, 0, 0);
    return 0;
}

int GestionTab(int, int control, ui::Event event, int, int) {
    if (event != Event::LeftClickUp || control != main_panel::Tabs) return 0;
    const auto& s = shellState();
    if (s.grafic >= 0 && s.grafic < s.nb_panel)
        ui::setActivePanel(s.Info[static_cast<std::size_t>(s.grafic)].panel);
    paintTabPages();
    return 0;
}

void installShellCallbacks() {
    ui::registerGraphControl();
    ui::registerCallback("Sortir",
                         [](int panel, int, Event e, int d1, int d2) { return Sortir(panel, e, d1, d2); });
    ui::registerCallback("GestionTab", GestionTab);
    ui::registerCallback("TestConnexion", TestConnexion);
    ui::registerCallback("GestionFichier2", GestionFichier2);
    ui::registerCallback("RepereFenetre", graphWindowCallback);
    ui::registerCallback("ScrollBarCallback", ScrollBarCallback);
    registerDisplayCallbacks(); // ValCurseur, GestionAffichage2, GestionAffichage
    ui::registerMenuCallback("GestionMenu3", menu(GestionMenu3));
    installErrorHooks();
    installInstrumentHooks();
    options::registerOptionsCallbacks();
    registerNumeroFichierCallback();
    auto& o = options::optionsHooks();
    o.mainPanel = [] { return mainPanel(); };
    o.changementLangue = [] { ChangementLangue(); };
    o.registerFtpServer = options::registerFtpServerFor;
    files::openerServices().afficheLegende = [] { AfficheLegende(); };
    installWindowFileOpeners();
    installViewers();
    installColours();
    edit::installEdit();
    help::installHelp();
}

} // namespace vk::shell
