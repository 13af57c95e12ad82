#include "shell/display_ui/grid_glue.h"

#include "files/trace_model.h"
#include "instrument/instrument_globals.h"
#include "platform/graph/graph_model.h"
#include "shell/display/display_state.h"
#include "shell/display/persistence_grid.h"
#include "shell/display_ui/display_ui.h"
#include "shell/display_ui/window_access.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace vk::shell::display_ui {

namespace {

namespace d = display;

constexpr std::size_t kMapCells = std::size_t(d::kMapColumns) * d::kMapRows;

// The cells of a persistence map: from its intensity plot, else from the slot's samples (one byte
// each); none when neither holds a whole map.
std::optional<std::vector<std::uint8_t>> mapCells(const graph::GraphModel& g, const files::Trace& trace) {
    if (const graph::Plot* p = g.plot(trace.descriptor.plotHandle);
        p && p->kind == graph::PlotKind::Intensity && p->intensity.cells.size() >= kMapCells)
        return std::vector<std::uint8_t>(p->intensity.cells.begin(), p->intensity.cells.begin() + kMapCells);
    if (files::sampleCount(trace.samples) < kMapCells) return std::nullopt;
    std::vector<std::uint8_t> cells(kMapCells);
    for (std::size_t i = 0; i < kMapCells; ++i)
        cells[i] = static_cast<std::uint8_t>(std::clamp(files::sampleAt(trace.samples, i), 0.0, 255.0));
    return cells;
}

// Plots the map of slot k again (over the graticule) and puts the new plot in the slot.
void replotMap(int w, graph::GraphModel& g, int slot, int replacedPlot) {
    files::Trace& trace = windowTraces(w)[static_cast<std::size_t>(slot)];
    auto cells = mapCells(g, trace);
    if (!cells) return;
    graph::IntensityMap map;
    map.columns = d::kMapColumns;
    map.rows = d::kMapRows;
    map.cells = std::move(*cells);
    map.xOffset = d::kMapX0;
    map.xGain = d::kMapXStep;
    map.yOffset = d::kMapY0;
    map.yGain = d::kMapYStep;
    const auto& palette = instrument::instrumentGlobals().TabCol;
    map.palette.assign(palette.begin(), palette.end());
    map.aboveColour = 0x000000;
    const graph::PlotHandle handle = g.plotIntensity(std::move(map));
    trace.descriptor.plotHandle = handle;
    if (replacedPlot != 0 && replacedPlot != handle) g.deletePlot(replacedPlot);
}

void drawGraticule(int w, graph::GraphModel& g) {
    auto& plots = d::displayState().graticulePlots[static_cast<std::size_t>(w)];
    const auto colour = static_cast<graph::Colour>(displayColour(d::kGridColourEntry));
    graph::DeferredRedraw once(g);
    for (const d::Segment& s : d::graticuleSegments())
        plots.push_back(g.plotLine(s.x0, s.y0, s.x1, s.y1, colour));
}

void deleteGraticule(int w, graph::GraphModel& g) {
    auto& plots = d::displayState().graticulePlots[static_cast<std::size_t>(w)];
    for (int p : plots)
        g.deletePlot(p);
    plots.clear();
}

} // namespace

void toggleGrid(int w) {
    graph::GraphModel* g = windowGraph(w);
    if (!g) return;
    const auto& memo = d::displayState().graticulePlots[static_cast<std::size_t>(w)];
    const d::GridPlan p =
        d::gridCommand(windowRecord(w).kind, g->gridVisible(graph::AxisId::X), windowTraces(w), memo);
    g->setGridVisible(graph::AxisId::X, p.gridVisible);
    g->setGridVisible(graph::AxisId::Y, p.gridVisible);
    for (int plot : p.deletePlots)
        g->deletePlot(plot);
    d::displayState().graticulePlots[static_cast<std::size_t>(w)].clear();
    if (p.drawGraticule) drawGraticule(w, *g);
    if (p.remapSlot) replotMap(w, *g, *p.remapSlot, p.replacedMapPlot);
}

} // namespace vk::shell::display_ui

namespace vk::shell {

void TraceGrille(int panel) {
    const int w = windowIndexOfPanel(panel);
    if (w < 0) return;
    graph::GraphModel* g = display_ui::windowGraph(w);
    if (!g) return;
    display_ui::deleteGraticule(w, *g);
    display_ui::drawGraticule(w, *g);
}

} // namespace vk::shell
