#include "shell/display_ui/xy_glue.h"

#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/panels.h"
#include "shell/display/display_commands.h"
#include "shell/display/display_texts.h"
#include "shell/display/window_kinds.h"
#include "shell/display/xy_view.h"
#include "shell/display_ui/display_ui.h"
#include "shell/display_ui/window_access.h"
#include "shell/errors/popup_erreur.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/state/ui_ids.h"

#include <algorithm>
#include <string>

namespace vk::shell::display_ui {

namespace {

namespace d = display;

constexpr int kXYWindowKind = d::window_kind::XY;

// The first `count` samples of a trace, as doubles.
files::DoubleSamples leadingSamples(const files::Trace& t, int count) {
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)),
                                    files::sampleCount(t.samples), files::kMaxDoubleSamples});
    files::DoubleSamples out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = files::sampleAt(t.samples, i);
    return out;
}

void setUpXYWindow(int n, const std::string& title) {
    auto& s = shellState();
    GraphWindow& W = windowRecord(n);
    W.kind = kXYWindowKind;
    ui::setPanelTitle(W.panel, title);
    ui::setItemLabel(s.PanelTab[tab_page::Display], display_tab::WindowSelector, n, title);
    const int scroll = s.GRAPH_SCROLL;
    ui::setRange(W.panel, scroll, 0, d::kXYScrollMax);
    ui::setValue(W.panel, scroll, 0);
    ui::setPageSize(W.panel, scroll, d::kXYScrollView);
    if (graph::GraphModel* g = windowGraph(n)) {
        g->setAxisRange(graph::AxisId::X, d::kXYAxisXMin, d::kXYAxisXMax);
        g->setAxisRange(graph::AxisId::Y, d::kXYAxisYMin, d::kXYAxisYMax);
    }
}

} // namespace

void openXYView(int w) {
    auto& s = shellState();
    const files::WindowTraces source = windowTraces(w); // a copy: the new window's slots are cleared
    const graph::GraphModel* sourceGraph = windowGraph(w);
    if (!sourceGraph) return;
    const graph::CursorIndex c1 = sourceGraph->cursorIndex(1);
    const bool onPoint = c1.plot != -1 && c1.point != -1;
    if (const auto refused = d::xyRefusal(windowRecord(w).kind, s.nb_panel, onPoint, d::traceCount(source))) {
        PopupErreur(*refused);
        return;
    }

    ui::WaitCursor wait;
    const d::XYViewPlan plan = d::xyViewPlan(source, d::slotOfPlot(source, c1.plot));
    const std::string title = ui::panelTitle(windowRecord(w).panel) + std::string(texts::xyTitleSuffix);

    // The XY window takes no window number: the title counter goes back by the one New takes.
    const int before = s.nb_panel;
    --s.titre;
    CmdFileNew();
    if (s.nb_panel == before) {
        ++s.titre;
        return;
    }
    const int n = s.grafic;
    setUpXYWindow(n, title);
    GraphWindow& W = windowRecord(n);
    W.xySource = plan.xSlot;

    files::WindowTraces& traces = windowTraces(n);
    for (std::size_t k = 0; k < traces.size(); ++k) {
        traces[k].descriptor = plan.descriptors[k];
        traces[k].samples = std::monostate{};
    }
    const auto xSlot = static_cast<std::size_t>(plan.xSlot);
    traces[xSlot].samples = leadingSamples(source[xSlot], plan.descriptors[xSlot].pointCount);

    graph::GraphModel* g = windowGraph(n);
    for (int k : plan.ySlots) {
        const auto slot = static_cast<std::size_t>(k);
        d::XYPoints points = d::xyPoints(source[xSlot], source[slot], plan.descriptors[slot].pointCount);
        traces[slot].samples = points.y;
        if (!g) continue;
        graph::TraceStyle style;
        style.colour = static_cast<graph::Colour>(displayColour(k));
        style.plotStyle = graph::PlotStyle::Line;
        style.lineStyle = graph::LineStyle::Solid;
        const graph::PlotHandle handle = g->plotXY(points.x, points.y, style);
        g->setPlotSnappable(handle, true);
        traces[slot].descriptor.plotHandle = handle;
    }
    // Cursor 1 goes onto the nearest point of the new plots.
    if (g && g->cursorCount() >= 1) {
        const graph::GraphPoint at = g->cursorPosition(1);
        g->setCursorPosition(1, at.x, at.y);
    }
    AfficheLegende();
    ValCurseur(W.panel, graph_window::Graph, ui::Event::Commit, 0, 0);
}

} // namespace vk::shell::display_ui
