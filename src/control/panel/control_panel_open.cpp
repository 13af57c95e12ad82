// Opening, showing and closing the Control panel: the Options hooks of the panel, the callbacks
// bound by name from the resource file, and the part of `AjustControl` that is not the live
// window's.
#include "control/live_view_link.h"
#include "control/panel/control_panel.h"
#include "control/panel/control_panel_ids.h"
#include "instrument/driver/driver_io.h"
#include "instrument/instrument_globals.h"
#include "platform/ui/panels.h"
#include "platform/ui/registry.h"
#include "shell/main_window/status_bar.h"
#include "shell/options/control_command.h"
#include "shell/options/options_hooks.h"
#include "shell/options/options_state.h"
#include "shell/state/colour_entries.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"

#include <string>

namespace vk::control {

using namespace instrument;
using ui::Event;

namespace {

constexpr int kMinimumTop = 132;
constexpr int kLeftEdge = 2, kLeftStart = 3;
constexpr ui::Colour kPanelWhite = 0xFFFFFF, kPanelBlack = 0x000000;

// The order matters: the live view hears of the close and the instrument gets its last commands
// while the panel still exists, and only then is the panel discarded.
void closePanel(int panel) {
    auto& shell = shell::shellState();
    auto& g = instrumentGlobals();
    shell.grafic = shell::kNoGraph;
    DialCom::clear();
    if (g.SetUp.liveRun == 1)
        if (const auto& ajustTrace = liveViewLink().ajustTrace) ajustTrace(static_cast<int>(Event::Close));
    if (g.session) {
        const std::uint8_t family = g.SetUp.FamilyCode;
        // Each SCPI family clears its status in its own line ending; register-frame links get none.
        if (isKT5833Family(family)) {
            sendCommand(*g.session, ":SYST:KLOC OFF\n");
            sendCommand(*g.session, "*CLS\n");
        } else if (family == kFamilyCurrent) {
            sendCommand(*g.session, "*CLS\r");
        }
    }
    ui::discardPanel(panel);
    // Clears the entry controlPanel() reads, or a discarded handle would still count as loaded. An
    // entry that already holds another panel is left alone.
    if (shell.FenPrinc[cp::kPanelNumber] == panel) shell.FenPrinc[cp::kPanelNumber] = 0;
}

// Displays the live window first and the Control panel after it. With no panel loaded it displays
// nothing and returns false.
bool showLoaded() {
    const int panel = controlPanel();
    if (!panel) return false;
    if (instrumentGlobals().SetUp.liveRun == 1)
        if (const int live = shell::panelHandle(shell::panel_number::RealTimePanel)) ui::displayPanel(live);
    ui::displayPanel(panel);
    return true;
}

int load() {
    auto& shell = shell::shellState();
    const int panel = ui::loadPanel(shell::panelHandle(shell::panel_number::MainPanel),
                                    shell::options::optionsResourceFile(), cp::kPanelNumber);
    if (panel <= 0) return -1;
    // The handle is stored before MAJControle runs, because that function takes no panel argument
    // and controlPanel() finds the panel through this entry.
    shell.FenPrinc[cp::kPanelNumber] = panel;
    ui::setPanelTitle(panel, shell::options::controlPanelTitle());
    if (MAJControle() < 0) {
        // Closes through the panel callback, so a live view with its own handler gets the event;
        // without one, closePanel discards the panel and clears its entry.
        AjustControl(panel, 0, Event::Close, 0, 0);
        return -1;
    }
    return 0;
}

void show(bool modal) {
    const int panel = controlPanel();
    if (!panel) return;
    if (modal)
        ui::installPopup(panel);
    else
        ui::displayPanel(panel);
}

// Acts as a click on the live view button by sending Controle the commit event; does nothing when
// the panel is not loaded.
void pressLiveViewButton() {
    if (const int panel = controlPanel()) Controle(panel, cp::LiveView, Event::Commit, 0, 0);
}

} // namespace

int controlPanel() {
    return shell::panelHandle(cp::kPanelNumber);
}

int closeAndFocusHandling(int panel, Event event) {
    auto& shell = shell::shellState();
    switch (event) {
    case Event::GotFocus:
        ui::setTitleBarColours(panel, static_cast<ui::Colour>(shell.color[shell::colour_entry::Background]),
                               kPanelWhite);
        // The live window is placed at position 0 before the Control panel, so the panel ends up
        // ahead of it.
        if (const int live = shell::panelHandle(shell::panel_number::RealTimePanel))
            ui::setPanelZOrder(live, 0);
        ui::setPanelZOrder(panel, 0);
        shell::bringStatusBarToFront();
        shell.grafic = shell::kControlPanelActive;
        break;
    case Event::LostFocus:
        ui::setTitleBarColours(panel, static_cast<ui::Colour>(shell.CouleurFond), kPanelBlack);
        break;
    case Event::Close:
        closePanel(panel);
        break;
    case Event::PanelMove: {
        // Keeps the panel at or below 132 and off the left edge: top 100, left 2 becomes top 132,
        // left 3. The corrected values pass both tests, so a further move event caused by the
        // repositioning would change nothing.
        const ui::Rect r = ui::panelRect(panel);
        const int top = r.top < kMinimumTop ? kMinimumTop : r.top;
        const int left = r.left <= kLeftEdge ? kLeftStart : r.left;
        if (top != r.top || left != r.left) ui::setPanelPosition(panel, top, left);
        break;
    }
    default:
        break;
    }
    return 0;
}

int AjustControl(int panel, int control, Event event, int data1, int data2) {
    // A live view that supplies a handler receives every event, and closeAndFocusHandling is then
    // not called from here.
    if (const auto& f = liveViewLink().ajustControl) {
        f(panel, static_cast<int>(event), nullptr, data1, data2);
        return 0;
    }
    (void)control;
    return closeAndFocusHandling(panel, event);
}

// The two names must match those in the resource file. The hooks give the Options code its way to
// load, show and operate the panel.
void installControlPanel() {
    ui::registerCallback("Controle", Controle);
    ui::registerCallback("AjustControl", AjustControl);
    auto& hooks = shell::options::optionsHooks();
    hooks.showLoadedControlPanel = showLoaded;
    hooks.loadControlPanel = load;
    hooks.showControlPanel = show;
    hooks.pressLiveViewButton = pressLiveViewButton;
}

} // namespace vk::control
