// Least-behaviour stand-ins for entry points that other work brings (see stubs_pending.h). Each is
// a weak definition: the real one replaces it.
#include "shell/stubs_pending.h"

#include "files/file_type.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"
#include "shell/display/legend.h"
#include "shell/errors/popup_erreur.h"
#include "shell/graph_windows/window_layout.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"

#define VK_PENDING __attribute__((weak))

namespace vk::shell {

namespace {

// The strip's space at the left of the graph, without its legend and read-outs.
void toggleStrip(int w) {
    auto& s = shellState();
    GraphWindow& info = s.Info[static_cast<std::size_t>(w)];
    const int panel = info.panel;
    const ui::Rect graph = ui::controlRect(panel, graph_window::Graph);
    const bool show = graph.left == 0;
    const display::StripGeometry g =
        show ? display::stripShownGeometry(graph.width) : display::stripHiddenGeometry(graph.width);
    info.stripWidth = show ? display::kStripWidth : 0;
    ui::setControlLeft(panel, graph_window::Graph, g.graphLeft);
    if (g.graphWidth) ui::setControlWidth(panel, graph_window::Graph, *g.graphWidth);
    ui::setControlLeft(panel, s.GRAPH_SCROLL, g.scrollLeft);
    if (g.scrollWidth) ui::setControlWidth(panel, s.GRAPH_SCROLL, *g.scrollWidth);
    for (int m = graph_window::FirstMarker; m <= graph_window::LastMarker; ++m)
        ui::setControlLeft(panel, m, g.markerLeft);
}

void toggleGrid(int w) {
    const int panel = shellState().Info[static_cast<std::size_t>(w)].panel;
    if (graph::GraphModel* g = ui::graphModel(panel, graph_window::Graph)) {
        const bool on = !g->gridVisible(graph::AxisId::X);
        g->setGridVisible(graph::AxisId::X, on);
        g->setGridVisible(graph::AxisId::Y, on);
    }
}

} // namespace

// The communication dialog work.
VK_PENDING void GestionOptions(int, int, void*, int) {}

// The display wiring work.
VK_PENDING void GestionAffichage(int, int item, void*, int) {
    const auto& s = shellState();
    const int w = s.grafic;
    const bool graphWindow = w >= 0 && w < s.nb_panel;
    switch (item) {
    case cmd::DisplayGrid:
    case cmd::DisplayScales:
        if (!graphWindow) {
            PopupErreur(4);
            return;
        }
        if (item == cmd::DisplayGrid)
            toggleGrid(w);
        else
            toggleStrip(w);
        ui::setActivePanel(s.Info[static_cast<std::size_t>(w)].panel);
        break;
    case cmd::DisplayFullScreen:
        if (!graphWindow) return;
        AjustPleinEcran(s.Info[static_cast<std::size_t>(w)].panel);
        ui::setActivePanel(s.Info[static_cast<std::size_t>(w)].panel);
        break;
    default:
        break;
    }
}

// The Edit commands work.
VK_PENDING void GestionEdition(int, int, void*, int) {}

// The Help and About work.
VK_PENDING void GestionAide(int, int, void*, int) {}

// The file openers work.
VK_PENDING int SelectionFichier(const std::filesystem::path& path, int userFlag) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (userFlag) PopupErreur(18);
        return -1;
    }
    if (!files::chooseOpener(path)) {
        PopupErreur(3);
        return -1;
    }
    return 0;
}

// The instrument data transfer work.
VK_PENDING int DarvolinFileTransfer(link::Session&, const std::filesystem::path&) {
    return -1;
}

// The Excel export work.
VK_PENDING void FermetureExcel() {}

} // namespace vk::shell
