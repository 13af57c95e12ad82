#include "shell/display_ui/delta_zoom_glue.h"

#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "shell/display/display_state.h"
#include "shell/display/readouts.h"
#include "shell/display/zoom_delta.h"
#include "shell/display_ui/display_ui.h"
#include "shell/display_ui/scales_strip.h"
#include "shell/display_ui/window_access.h"
#include "shell/graph_windows/window_layout.h"
#include "shell/state/colour_entries.h"
#include "shell/state/ui_ids.h"

#include <algorithm>
#include <span>

namespace vk::shell::display_ui {

namespace {

namespace d = display;

// Whether the control is one the display code made in the window at run time.
bool stripControl(const GraphWindow& W, int id) {
    const auto in = [id](const auto& ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    return in(W.legendText) || in(W.commentIndicator) || in(W.readoutText) || in(W.stripFrame) ||
           in(W.deltaFrame) || id == W.zoomLabel || id == W.refControl || id == W.stripHeading;
}

// Controls 8, 9 and 10 of a recorder window (its navigation) make room for the delta read-outs.
// Run-time controls may hold those numbers in other windows: they stay where they are.
void moveControls(const GraphWindow& W, std::span<const d::ControlTop> tops) {
    for (const auto& t : tops)
        if (!stripControl(W, t.control)) moveControlTop(W.panel, t.control, t.top);
}

// The delta cursors are free cursors drawn as vertical and horizontal lines in their colours.
void styleDeltaCursor(graph::GraphModel& g, int number, int colourEntry) {
    g.setCursorMode(number, graph::CursorMode::Free);
    g.setCursorColour(number, static_cast<graph::Colour>(displayColour(colourEntry)));
    g.setCursorCrossHair(number, graph::CrossHair::Full);
    g.setCursorLineStyle(number, graph::LineStyle::Dot);
    g.setCursorPointStyle(number, graph::PointStyle::EmptySquare);
}

void deltaOn(int w, graph::GraphModel& g) {
    GraphWindow& W = windowRecord(w);
    if (W.stripWidth == 0) showStrip(w);
    g.setCursorCount(3);
    styleDeltaCursor(g, 2, colour_entry::Cursor2);
    styleDeltaCursor(g, 3, colour_entry::Cursor3);
    const graph::AxisRange x = g.axisRange(graph::AxisId::X);
    const graph::AxisRange y = g.axisRange(graph::AxisId::Y);
    const d::DeltaPositions at = d::deltaCursorsOn(d::displayState().Curs[static_cast<std::size_t>(w)],
                                                   W.zoom, {x.min, x.max, y.min, y.max});
    g.setCursorPosition(2, at.x2, at.y2);
    g.setCursorPosition(3, at.x3, at.y3);
    AfficheDelta();
    moveControls(W, d::kDeltaOnTops);
    ValCurseur(W.panel, graph_window::Graph, ui::Event::ValueChanged, 0, 0);
}

void deltaOff(int w, graph::GraphModel& g) {
    GraphWindow& W = windowRecord(w);
    const graph::GraphPoint c2 = g.cursorPosition(2);
    const graph::GraphPoint c3 = g.cursorPosition(3);
    d::displayState().Curs[static_cast<std::size_t>(w)] =
        d::deltaCursorsOff({c2.x, c2.y, c3.x, c3.y}, W.zoom);
    g.setCursorCount(1);
    if (W.stripWidth != 0) RetireDelta();
    moveControls(W, d::kDeltaOffTops);
}

} // namespace

void toggleDeltaCursors(int w) {
    graph::GraphModel* g = windowGraph(w);
    if (!g) return;
    switch (d::deltaSwitch(g->cursorCount())) {
    case d::DeltaSwitch::On:
        deltaOn(w, *g);
        break;
    case d::DeltaSwitch::Off:
        deltaOff(w, *g);
        break;
    case d::DeltaSwitch::Nothing:
        break;
    }
    activateWindow(w);
}

void zoomWindow(int w, bool zoomIn) {
    GraphWindow& W = windowRecord(w);
    const graph::GraphModel* g = windowGraph(w);
    if (!g) return;
    const auto plan =
        d::zoomCommand(W.kind, W.zoom, zoomIn, g->axisRange(graph::AxisId::X).min, windowTraces(w));
    if (!plan) return;
    W.zoom = plan->zoom;
    const int scroll = shellState().GRAPH_SCROLL;
    ui::setValue(W.panel, scroll, plan->scroll.position);
    ui::setPageSize(W.panel, scroll, plan->scroll.pageSize);
    ScrollBarCallback(W.panel, scroll, ui::Event::Commit, 0, 0);
    AfficheZoom();
    ValCurseur(W.panel, graph_window::Graph, ui::Event::Commit, 0, 0);
    activateWindow(w);
}

} // namespace vk::shell::display_ui
