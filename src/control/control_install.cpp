#include "control/control_install.h"

#include "control/exchange/exchange_state.h"
#include "control/exchange/file_exchange.h"
#include "control/exchange/import_dialog.h"
#include "control/exchange/older_dialogs_link.h"
#include "control/live/live_state.h"
#include "control/live/live_view.h"
#include "control/live_view_link.h"
#include "control/older/older_dialogs.h"
#include "control/panel/control_panel.h"
#include "platform/ui/registry.h"
#include "shell/display_ui/display_hooks.h"
#include "shell/shell_hooks.h"

namespace vk::control {

namespace {

void installLiveView() {
    namespace lv = live;
    auto& link = liveViewLink();
    link.start = lv::startLiveView;
    link.stop = lv::stopLiveView;
    link.ajustTrace = [](int event) { lv::AjustTrace(lv::liveState().panel, event, nullptr, 0, 0); };
    link.positionTrigger = lv::PositionTrigger;
    link.afficheRepere = lv::AfficheRepere;
    link.channelChanged = lv::channelChanged;
    link.xyChanged = lv::xyChanged;
    link.triggerArrowColour = lv::triggerArrowColour;
    link.ajustControl = lv::AjustControl;
    link.valeurCurseurs = lv::ValeurCurseurs;
    link.clearPlots = lv::clearLivePlots;
    link.persistenceChanged = lv::persistenceChanged;
    link.colourIndexesRead = lv::colourIndexesRead;

    auto& display = shell::display_ui::displayHooks();
    display.liveGrid = lv::liveGrid;
    display.liveDeltaCursors = lv::liveDeltaCursors;
    display.liveFullScreen = lv::liveFullScreen;
    display.liveColour = lv::liveColour;

    ui::registerCallback("AjustTrace", [](int panel, int, ui::Event event, int d1, int d2) {
        return lv::AjustTrace(panel, int(event), nullptr, d1, d2);
    });
    ui::registerCallback("Reglage", [](int panel, int control, ui::Event event, int d1, int d2) {
        return lv::Reglage(panel, control, int(event), nullptr, d1, d2);
    });

    auto& hooks = shell::shellHooks();
    hooks.resetControlState = [previous = hooks.resetControlState] {
        if (previous) previous();
        lv::resetLiveState();
    };
}

} // namespace

void installControl() {
    // Each entry this library brings is set here, e.g. shellHooks().x = control::X.
    auto& hooks = shell::shellHooks();
    hooks.cmdFileImport = CmdFileImport;
    hooks.cmdFileExport = CmdFileExport;
    hooks.resetControlState = resetExchangeState;
    registerImporterCallback();
    installOlderDialogs();
    olderDialogsLink().importOlder = openImportOlder;
    olderDialogsLink().export6333 = openExport6333;
    installControlPanel();
    // After the reset above: the live view's reset is chained to it.
    installLiveView();
}

} // namespace vk::control
