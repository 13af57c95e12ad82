#include "shell/main_window/status_bar.h"

#include "instrument/drl9676/darvolin_archive.h"
#include "instrument/instrument_globals.h"
#include "instrument/instrument_session.h"
#include "platform/message_numbers.h"
#include "platform/paths/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"
#include "shell/errors/popup_erreur.h"
#include "shell/main_window/shell_services.h"
#include "shell/main_window/status_text.h"
#include "shell/options/gestion_options.h"
#include "shell/shell_hooks.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/shell_texts.h"

#include <fmt/format.h>

namespace vk::shell {

namespace {

bool sessionOpen() {
    const auto& g = instrument::instrumentGlobals();
    return g.ouverture != 0 || g.session != nullptr;
}

void toggleConnection() {
    auto& g = instrument::instrumentGlobals();
    if (sessionOpen()) {
        // A running live view stops with the Control panel's own close handling.
        if (g.SetUp.liveRun == 1)
            if (const int control = panelHandle(panel_number::ControlPanel))
                ui::raisePanelEvent(control, ui::Event::Close, 0, 0);
        instrument::dvKT5833_close(g.session);
    } else {
        instrument::OpenDev();
    }
    // The switch follows the session, also after a failed attempt.
    AfficheCom(g.ouverture != 0 ? 1 : 0);
}

// The instrument's remote viewer: fetched once per run, run by the Java runtime after the user
// agreed to run code that came from that instrument.
void startRemoteViewer() {
    auto& s = shellState();
    auto& g = instrument::instrumentGlobals();
    const ProcessLauncher& launcher = shellServices().launcher;
    if (s.Darvolin >= 0 && launcher.running && launcher.running(s.Darvolin)) return;

    const std::string address = ethernetAddress(g.ressource[instrument::kInterfaceEthernet]);
    if (!ui::prompter().question(
            std::string(texts::remoteViewerTitle),
            fmt::format(fmt::runtime(std::string(texts::remoteViewerQuestion.shown())), address),
            std::string(texts::noYes.shownSecond()), std::string(texts::noYes.shownFirst()), false, false))
        return;

    // The archive lives in the private work folder: never in a folder the file server writes to.
    const auto archive = paths::workFolder() / instrument::kRemoteViewerArchive;
    if (s.First_Darvolin == 1) {
        if (!g.session || DarvolinFileTransfer(*g.session, archive) != 0) {
            PopupErreur(msg::ViewerNotLaunched);
            return;
        }
        s.First_Darvolin = 0;
    }
    const auto pid =
        launcher.start ? launcher.start("java", {"-jar", archive.string(), address}) : std::nullopt;
    if (!pid) {
        PopupErreur(msg::ViewerNotLaunched);
        return;
    }
    s.Darvolin = *pid;
}

} // namespace

void AfficheCom(int connected) {
    const int bar = panelHandle(panel_number::StatusBarPanel);
    if (bar <= 0) return;
    const auto& g = instrument::instrumentGlobals();
    const bool on = connected != 0;
    ui::setValue(bar, status_bar::ConnectSwitch, on ? 1 : 0);
    ui::setValue(bar, status_bar::Interface, g.IdRessource);
    ui::setValue(bar, status_bar::ConnectionText, connectionText(g.IdRessource, g.ressource, on));
    ui::setVisible(bar, status_bar::ControlButton, on);
    ui::setVisible(bar, status_bar::RemoteViewer,
                   remoteViewerVisible(on, g.IdRessource, g.SetUp.pavonaIV != 0));
}

void bringStatusBarToFront() {
    const int bar = panelHandle(panel_number::StatusBarPanel);
    if (bar <= 0 || ui::panelZOrder(bar) == 0) return;
    ui::setPanelZOrder(bar, 0);
    // A modal dialog of the main window stays in front of it.
    const int popup = ui::topPopupPanel();
    if (popup > 0 && ui::panelParent(popup) == ui::panelParent(bar)) ui::setPanelZOrder(popup, 0);
}

int TestConnexion(int panel, int control, ui::Event event, int, int) {
    if (event != ui::Event::LeftClickUp) return 0;
    switch (control) {
    case status_bar::ConnectSwitch:
        toggleConnection();
        break;
    case status_bar::ControlButton:
        runOptionsCommand(options::kItemControl, panel);
        break;
    case status_bar::RemoteViewer:
        startRemoteViewer();
        break;
    default:
        break;
    }
    return 0;
}

} // namespace vk::shell
