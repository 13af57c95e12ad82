#include "analysis/ui/result_window.h"

#include "analysis/ui/analysis_texts.h"
#include "files/files_state.h"
#include "files/trace_model.h"
#include "platform/graph/graph_model.h"
#include "platform/paths/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"
#include "shell/display/display_commands.h"
#include "shell/display_ui/display_ui.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/opener/trace_window.h"
#include "shell/options/options_texts.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/shell_texts.h"

#include <utility>
#include <variant>

namespace vk::analysis::glue {

namespace {

namespace sh = vk::shell;
namespace vu = vk::ui;

constexpr int kLongRecord = 50000;
constexpr int kLongerRecord = 100000;
constexpr double kLongZoom = 0.05;
constexpr double kLongerZoom = 0.02;

sh::GraphWindow& window(int w) {
    return sh::shellState().Info[static_cast<std::size_t>(w)];
}

graph::GraphModel* graphOf(int w) {
    return vu::graphModel(window(w).panel, sh::graph_window::Graph);
}

void displayCommand(int id) {
    sh::GestionAffichage(0, id, nullptr, sh::panelHandle(sh::panel_number::MainPanel));
}

} // namespace

std::filesystem::path analysisResourceFile() {
    const auto& folder = sh::shellState().directory;
    return (folder.empty() ? paths::programFolder() : folder) / sh::kResourceFileName;
}

std::optional<int> activeWindow() {
    const auto& s = sh::shellState();
    if (s.grafic < 0 || s.grafic >= s.nb_panel || s.grafic >= files::kWindowCount) return std::nullopt;
    return s.grafic;
}

int windowKind(int w) {
    return window(w).kind;
}

std::string windowTitle(int w) {
    return vu::panelTitle(window(w).panel);
}

std::optional<int> slotOfPlot(int w, int plot) {
    if (plot <= 0) return std::nullopt;
    const auto& traces = files::filesState().waveInfo.window(w);
    for (int t = 0; t < files::kSlotCount; ++t)
        if (traces[static_cast<std::size_t>(t)].descriptor.plotHandle == plot) return t;
    return std::nullopt;
}

std::optional<int> openResultWindow(const std::string& title, int kind) {
    auto& s = sh::shellState();
    const int before = s.nb_panel;
    // The result takes the number of the window title it replaces.
    --s.titre;
    s.Nolegend = 1;
    sh::CmdFileNew();
    if (s.nb_panel <= before) {
        ++s.titre;
        s.Nolegend = 0;
        return std::nullopt;
    }
    const int w = s.grafic;
    vu::setPanelTitle(window(w).panel, title);
    vu::setItemLabel(s.PanelTab[sh::tab_page::Display], sh::display_tab::WindowSelector, w, title);
    window(w).kind = kind;
    return w;
}

void setResultYAxis(int w, const std::string& name) {
    graph::GraphModel* g = graphOf(w);
    if (!g) return;
    g->setAxisName(graph::AxisId::Y, name);
    g->setLabelsVisible(graph::AxisId::Y, true);
    g->setDivisions(graph::AxisId::Y, 0);
    g->setAutoscale(graph::AxisId::Y, true);
}

int putResult(int w, int slot, files::TraceDescriptor descriptor, std::vector<double> values, int colour,
              std::span<const double> x) {
    files::Trace& trace = files::filesState().waveInfo.at(w, slot);
    descriptor.pointCount = static_cast<std::int32_t>(values.size());
    descriptor.plotHandle = 0;
    trace.descriptor = std::move(descriptor);
    trace.samples = files::DoubleSamples(std::move(values));
    int handle = 0;
    if (x.empty()) {
        handle = files::plotTrace(window(w).panel, trace, colour);
    } else if (graph::GraphModel* g = graphOf(w)) {
        graph::TraceStyle style; // a thin solid line, as plotTrace draws
        style.colour = static_cast<graph::Colour>(colour);
        const auto& y = std::get<files::DoubleSamples>(trace.samples);
        handle = g->plotXY(x, y, style);
        g->setPlotSnappable(handle, true);
    }
    trace.descriptor.plotHandle = handle;
    return handle;
}

void zoomPreset(int w, int pointCount) {
    if (pointCount != kLongRecord && pointCount != kLongerRecord) return;
    window(w).zoom = pointCount == kLongRecord ? kLongZoom : kLongerZoom;
    displayCommand(sh::display::command::ZoomOut);
}

void showScales() {
    displayCommand(sh::display::command::Scales);
}

void warnUncalibrated() {
    vu::prompter().message(std::string(sh::options::texts::attention.shown()),
                           std::string(texts::decalibr.shown()));
}

bool goOnWithDifferentTimebases() {
    vu::GenericPrompt p;
    p.title = std::string(texts::tit_bdt.shown());
    p.text = std::string(texts::confir3.shown());
    p.buttons = {std::string(sh::texts::noYes.shownSecond()), std::string(sh::texts::noYes.shownFirst())};
    p.enterButton = 1;
    p.escapeButton = 2;
    return vu::prompter().generic(p) != 1;
}

int colourEntry(int k) {
    return sh::shellState().color[static_cast<std::size_t>(k)];
}

} // namespace vk::analysis::glue
