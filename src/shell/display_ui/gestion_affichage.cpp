// The Display command dispatcher, the Display tab's callback and the registration of the display
// callbacks.
#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/registry.h"
#include "shell/display/display_commands.h"
#include "shell/display_ui/delta_zoom_glue.h"
#include "shell/display_ui/display_hooks.h"
#include "shell/display_ui/display_ui.h"
#include "shell/display_ui/grid_glue.h"
#include "shell/display_ui/scales_strip.h"
#include "shell/display_ui/window_access.h"
#include "shell/display_ui/xy_glue.h"
#include "shell/errors/popup_erreur.h"
#include "shell/graph_windows/window_layout.h"
#include "shell/state/ui_ids.h"

namespace vk::shell {

namespace {

namespace d = display;
using namespace display_ui;

void liveWindowCommand(int id) {
    const DisplayHooks& h = displayHooks();
    constexpr const char* kLive = "the real-time window work";
    switch (id) {
    case d::command::Grid:
        runHook(h.liveGrid, "The grid of the real-time window", kLive);
        break;
    case d::command::DeltaCursors:
        runHook(h.liveDeltaCursors, "The delta cursors of the real-time window", kLive);
        break;
    case d::command::FullScreen:
        runHook(h.liveFullScreen, "Full screen of the real-time window", kLive);
        break;
    default:
        break;
    }
}

void openFunctionDialog(int w) {
    const graph::GraphModel* g = windowGraph(w);
    const graph::CursorIndex c1 = g ? g->cursorIndex(1) : graph::CursorIndex{};
    const bool onPoint = c1.plot != -1 && c1.point != -1;
    if (const auto refused = d::functionRefusal(windowRecord(w).kind, shellState().nb_panel, onPoint)) {
        PopupErreur(*refused);
        return;
    }
    runHook(displayHooks().functionDialog, "The function dialog", "the function dialog of the analysis work");
}

void toggleStrip(int w) {
    const int left = ui::controlRect(windowRecord(w).panel, graph_window::Graph).left;
    if (left == 0)
        showStrip(w);
    else
        hideStrip(w);
}

void graphWindowCommand(int id, int w) {
    switch (id) {
    case d::command::Grid:
        toggleGrid(w);
        activateWindow(w);
        break;
    case d::command::DeltaCursors:
        toggleDeltaCursors(w);
        break;
    case d::command::Scales:
        toggleStrip(w);
        activateWindow(w);
        break;
    case d::command::ZoomIn:
    case d::command::ZoomOut:
        zoomWindow(w, id == d::command::ZoomIn);
        break;
    case d::command::FullScreen:
        AjustPleinEcran(windowRecord(w).panel);
        activateWindow(w);
        break;
    case d::command::XY:
        openXYView(w);
        break;
    case d::command::Function:
        openFunctionDialog(w);
        break;
    default:
        break;
    }
}

// Controls of the Display tab that carry the highlight (the picture buttons 2 to 12).
constexpr int kFirstHighlighted = 2;
constexpr int kLastHighlighted = 12;

} // namespace

void GestionAffichage(int, int item, void*, int) {
    const auto& s = shellState();
    const int w = activeWindowIndex();
    // A window index that names no open window counts as no window.
    const int grafic = (s.grafic >= 0 && w < 0) ? kNoGraph : s.grafic;
    const d::DisplayRoute route = d::routeDisplayCommand(item, grafic);
    switch (route.target) {
    case d::DisplayTarget::Nothing:
        return;
    case d::DisplayTarget::Refused:
        PopupErreur(route.errorNumber);
        return;
    case d::DisplayTarget::NoWindow:
        runHook(displayHooks().colourDialog, "The colours dialog", "the colour settings work");
        return;
    case d::DisplayTarget::LiveWindow:
        liveWindowCommand(item);
        return;
    case d::DisplayTarget::GraphWindow:
        graphWindowCommand(item, w);
        return;
    }
}

int GestionAffichage2(int panel, int control, ui::Event event, int, int) {
    const d::TabAction a = d::displayTabEvent(control, event);
    if (a.clearHighlights)
        for (int c = kFirstHighlighted; c <= kLastHighlighted; ++c)
            ui::setBackgroundColour(panel, c, ui::kTransparent);
    // The window selector has no frame control of its own: control 12 carries its highlight.
    for (int c : a.highlight)
        ui::setBackgroundColour(panel, c, d::kTabHighlightColour);
    const int main = panelHandle(panel_number::MainPanel);
    if (a.command) {
        if (a.command->dispatcher == d::TabDispatcher::Display)
            GestionAffichage(0, a.command->id, nullptr, main);
        else
            GestionFenetre(0, a.command->id, nullptr, main);
    }
    if (a.activateSelectedWindow) {
        const int w = ui::intValue(panel, display_tab::WindowSelector);
        if (w >= 0 && w < shellState().nb_panel) activateWindow(w);
    }
    return 0;
}

void registerDisplayCallbacks() {
    ui::registerCallback("ValCurseur", ValCurseur);
    ui::registerCallback("GestionAffichage2", GestionAffichage2);
    ui::registerMenuCallback("GestionAffichage", [](int menuBar, int item, int panel) {
        GestionAffichage(menuBar, item, nullptr, panel);
    });
}

} // namespace vk::shell
