#include "shell/graph_windows/window_layout.h"

#include "files/files_state.h"
#include "files/trace_model.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/layout/full_screen.h"
#include "shell/layout/scroll_zoom.h"
#include "shell/layout/size_layout.h"
#include "shell/layout/window_commands.h"
#include "shell/main_window/shell_services.h"
#include "shell/main_window/status_bar.h"
#include "shell/shell_hooks.h"
#include "shell/state/colour_entries.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"

#include <optional>
#include <vector>

namespace vk::shell {

namespace {

using ui::Event;

layout::WindowRect toWindowRect(const ui::Rect& r) {
    return {r.top, r.left, r.height, r.width};
}

ui::Rect toRect(const layout::WindowRect& r) {
    return {r.top, r.left, r.height, r.width};
}

void gotFocus(int panel, int w) {
    auto& s = shellState();
    const auto c = layout::titleColours(true, s.color[colour_entry::Background], s.CouleurFond);
    ui::setTitleBarColours(panel, c.background, c.text);
    s.grafic = w;
    ui::setCurrentIndex(s.PanelTab[tab_page::Display], display_tab::WindowSelector, w);
}

void lostFocus(int panel) {
    const auto& s = shellState();
    const auto c = layout::titleColours(false, s.color[colour_entry::Background], s.CouleurFond);
    ui::setTitleBarColours(panel, c.background, c.text);
}

void limitMove(int panel) {
    const ui::Rect r = ui::panelRect(panel);
    const layout::WindowRect limited = layout::limitMove(toWindowRect(r));
    if (limited.top != r.top || limited.left != r.left)
        ui::setPanelPosition(panel, limited.top, limited.left);
}

// The size handling of window w (whose panel is `panel`).
void layoutWindow(int panel, int w) {
    auto& s = shellState();
    graph::GraphModel* g = ui::graphModel(panel, graph_window::Graph);
    const GraphWindow& info = windowRecord(w);
    const DeltaCursors delta = MemoCurseur(panel);
    const bool persistence = info.kind == layout::kKindPersistence;
    std::optional<graph::GraphPoint> cursor1;
    if (persistence && g && g->cursorCount() >= 1) cursor1 = g->cursorPosition(1);

    const ui::Rect panelRect = ui::panelRect(panel);
    const ui::Rect graphRect = ui::controlRect(panel, graph_window::Graph);
    layout::SizeInput in;
    in.panelWidth = panelRect.width;
    in.panelHeight = panelRect.height;
    in.stripWidth = info.stripWidth;
    in.graphWidth = graphRect.width;
    in.graphHeight = graphRect.height;
    const auto& traces = files::filesState().waveInfo.window(w);
    for (int t = 0; t < files::kSlotCount; ++t) {
        auto& m = in.markers[static_cast<std::size_t>(t)];
        const int marker = graph_window::FirstMarker + t;
        m.occupied = traces[static_cast<std::size_t>(t)].inUse();
        m.visible = ui::isVisible(panel, marker);
        m.top = ui::controlRect(panel, marker).top;
        m.position = traces[static_cast<std::size_t>(t)].descriptor.position;
    }
    const layout::SizeLayout out = layout::graphSizeLayout(in);
    if (out.graphWidth) {
        ui::setControlWidth(panel, graph_window::Graph, *out.graphWidth);
        ui::setControlWidth(panel, s.GRAPH_SCROLL, *out.scrollWidth);
    }
    if (out.graphHeight) {
        ui::setControlHeight(panel, graph_window::Graph, *out.graphHeight);
        ui::setControlTop(panel, s.GRAPH_SCROLL, *out.scrollTop);
    }
    for (int t = 0; t < files::kSlotCount; ++t)
        if (const auto& top = out.markerTop[static_cast<std::size_t>(t)])
            ui::setControlTop(panel, graph_window::FirstMarker + t, *top);

    RestorCurseur(panel, delta);
    if (cursor1 && g) g->setCursorPosition(1, cursor1->x, cursor1->y);
}

// Detaches the panel callback of the graph windows for its lifetime (cascade and tile move and
// show the windows without their focus and size handling, which run explicitly instead).
class DetachedWindowCallbacks {
public:
    DetachedWindowCallbacks() {
        const auto& s = shellState();
        for (int i = 0; i < s.nb_panel; ++i) {
            panels_.push_back(s.Info[static_cast<std::size_t>(i)].panel);
            ui::setPanelCallback(panels_.back(), std::string());
        }
    }
    ~DetachedWindowCallbacks() { reattach(); }
    void reattach() {
        for (int p : panels_)
            ui::setPanelCallback(p, "RepereFenetre");
        panels_.clear();
    }
    DetachedWindowCallbacks(const DetachedWindowCallbacks&) = delete;
    DetachedWindowCallbacks& operator=(const DetachedWindowCallbacks&) = delete;

private:
    std::vector<int> panels_;
};

void arrange(bool cascade) {
    auto& s = shellState();
    if (s.nb_panel < 1) return;
    const ui::Rect main = ui::panelRect(panelHandle(panel_number::MainPanel));
    std::vector<layout::WindowRect> rects;
    if (cascade) {
        rects = layout::cascadeLayout(main.width, main.height, s.nb_panel);
    } else {
        std::vector<layout::WindowRect> current;
        for (int i = 0; i < s.nb_panel; ++i)
            current.push_back(toWindowRect(ui::panelRect(windowRecord(i).panel)));
        rects = layout::tileLayout(main.width, main.height, current, s.tiles);
    }
    DetachedWindowCallbacks detached;
    for (int i = 0; i < s.nb_panel && i < static_cast<int>(rects.size()); ++i) {
        const int panel = windowRecord(i).panel;
        ui::hidePanel(panel);
        RepereFenetre(panel, Event::LostFocus, 0, 0);
        ui::setPanelRect(panel, toRect(rects[static_cast<std::size_t>(i)]));
        s.grafic = i;
        RepereFenetre(panel, Event::PanelSize, rects[static_cast<std::size_t>(i)].height,
                      rects[static_cast<std::size_t>(i)].width);
        ui::displayPanel(panel);
    }
    ui::processEvents();
    detached.reattach();
    if (s.grafic >= 0 && s.grafic < s.nb_panel)
        RepereFenetre(windowRecord(s.grafic).panel, Event::GotFocus, 0, 0);
}

} // namespace

DeltaCursors MemoCurseur(int panel) {
    DeltaCursors d;
    const graph::GraphModel* g = ui::graphModel(panel, graph_window::Graph);
    if (!g || g->cursorCount() <= 1) return d;
    const auto c2 = g->cursorPosition(2);
    const auto c3 = g->cursorPosition(3);
    return {true, c2.x, c2.y, c3.x, c3.y};
}

void RestorCurseur(int panel, const DeltaCursors& saved) {
    graph::GraphModel* g = ui::graphModel(panel, graph_window::Graph);
    if (!saved.present || !g || g->cursorCount() < 2) return;
    g->setCursorPosition(2, saved.x2, saved.y2);
    g->setCursorPosition(3, saved.x3, saved.y3);
}

int RepereFenetre(int panel, ui::Event event, int eventData1, int eventData2) {
    auto& s = shellState();
    const int w = windowIndexOfPanel(panel);
    if (w >= 0) {
        switch (event) {
        case Event::GotFocus:
            gotFocus(panel, w);
            break;
        case Event::LostFocus:
            lostFocus(panel);
            break;
        case Event::RightClickUp:
            if (s.menu3 > 0) ui::runPopupMenu(s.menu3, layout::kContextMenu, panel, eventData1, eventData2);
            break;
        case Event::PanelMove:
            limitMove(panel);
            break;
        case Event::PanelSize:
            layoutWindow(panel, w);
            break;
        default:
            break;
        }
    }
    bringStatusBarToFront();
    return 0;
}

int ScrollBarCallback(int panel, int control, ui::Event event, int, int) {
    const int e = static_cast<int>(event);
    if (e < 1 || e > 6) return 0;
    const auto& s = shellState();
    const int w = windowIndexOfPanel(panel);
    if (s.grafic < 0 || w < 0) return 0;
    double min = 0;
    double max = 0;
    ui::getRange(panel, control, min, max);
    const layout::ScrollState bar{ui::intValue(panel, control), ui::pageSize(panel, control),
                                  static_cast<int>(max)};
    graph::GraphModel* g = ui::graphModel(panel, graph_window::Graph);
    if (!g) return 0;
    const double step = files::filesState().waveInfo.at(w, 0).descriptor.secondsPerPoint;
    if (const auto range =
            layout::scrollRange(windowRecord(w).kind, bar, g->axis(graph::AxisId::X).logarithmic, step))
        g->setAxisRange(graph::AxisId::X, range->min, range->max);
    ui::raiseControlEvent(panel, graph_window::Graph, Event::Commit, 0, 0);
    return 0;
}

void AjustPleinEcran(int panel) {
    const int w = windowIndexOfPanel(panel);
    if (w < 0) return;
    const bool wasActive = ui::activePanel() == panel;
    RepereFenetre(panel, Event::GotFocus, 0, 0);
    const ui::Rect main = ui::panelRect(panelHandle(panel_number::MainPanel));
    GraphWindow& info = windowRecord(w);
    const auto r = layout::AjustPleinEcran(toWindowRect(ui::panelRect(panel)), info.savedGeometry, wasActive,
                                           main.width, main.height);
    ui::setPanelRect(panel, toRect(r.rect));
    info.savedGeometry = r.saved;
    RepereFenetre(panel, Event::PanelSize, r.rect.height, r.rect.width);
}

void GestionFenetre(int, int item, void*, int) {
    switch (layout::windowAction(item)) {
    case layout::WindowAction::Cascade:
        arrange(true);
        break;
    case layout::WindowAction::Tile:
        arrange(false);
        break;
    case layout::WindowAction::ActivateMatching: {
        const auto& s = shellState();
        for (int i = 0; i < s.nb_panel; ++i)
            if (windowRecord(i).menuItem == item) ui::setActivePanel(windowRecord(i).panel);
        break;
    }
    }
}

void GestionMenu3(int, int item, void*, int panel) {
    const auto command = layout::contextMenuCommand(item);
    if (!command) return;
    switch (command->group) {
    case layout::CommandGroup::File:
        GestionFichier(0, command->command, nullptr, panel);
        break;
    case layout::CommandGroup::Edit:
        GestionEdition(0, command->command, nullptr, panel);
        break;
    case layout::CommandGroup::Options:
        runOptionsCommand(command->command, panel);
        break;
    case layout::CommandGroup::Display:
        GestionAffichage(0, command->command, nullptr, panelHandle(panel_number::MainPanel));
        break;
    }
}

} // namespace vk::shell
