#include "files/error_numbers.h"
#include "files/files_state.h"
#include "files/group_file.h"
#include "files/persistence_file.h"
#include "files/trace_file.h"
#include "files/trace_model.h"
#include "platform/bytes/byte_reader.h"
#include "platform/graph/graph_model.h"
#include "platform/paths/atomic_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"
#include "shell/display/display_commands.h"
#include "shell/display_ui/display_ui.h"
#include "shell/errors/popup_erreur.h"
#include "shell/graph_windows/window_layout.h"
#include "shell/opener/trace_opener.h"
#include "shell/opener/window_glue.h"
#include "shell/opener/window_openers.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/windows_files/backing_files.h"

#include <system_error>

namespace vk::shell {

namespace fs = std::filesystem;
using namespace opener;

namespace {

constexpr auto kScrollFollowEvent = static_cast<ui::Event>(6);
constexpr int kAveragePowerKind = 12;
constexpr int kAveragePowerColour = 9;
constexpr int kFftLinear = 20;
constexpr int kFftDb = 21;
constexpr std::int32_t kLongResultPoints = 50000;
constexpr double kLongResultZoom = 0.05;

bool windowLimitReached() {
    if (shellState().nb_panel < files::kWindowCount) return false;
    PopupErreur(files::err::TooManyWindows);
    return true;
}

// Whether an embedded file would open: a group is refused whole rather than half shown.
bool partDecodes(const std::vector<std::uint8_t>& part) {
    if (part.size() == files::kPersistenceFileBytes) return files::dvDRL9676_TransformPersData(part).ok();
    int memo = 0;
    const files::TraceFileOutcome out = files::decodeTraceBytes(part, part.size(), {}, memo);
    return !out.result || out.result->ok();
}

void placeTexts(int w) {
    auto& W = shellState().Info[static_cast<std::size_t>(w)];
    graph::GraphModel* g = ui::graphModel(W.panel, graph_window::Graph);
    if (!g) return;
    graph::TextStyle style;
    style.colour = opener::kBlack;
    style.fontFamily = "NIAppMetaFont";
    for (auto& t : W.insertedText)
        if (t.plotHandle != 0) t.plotHandle = g->plotText(t.x, t.y, t.text, style);
}

void followScrollBar(int w) {
    auto& sh = shellState();
    const int panel = sh.Info[static_cast<std::size_t>(w)].panel;
    ui::setValue(panel, sh.GRAPH_SCROLL, 0);
    ScrollBarCallback(panel, sh.GRAPH_SCROLL, kScrollFollowEvent, 0, 0);
}

void copyTexts(const std::array<files::PlacedText, files::kInsertedTexts>& from, int w) {
    auto& W = shellState().Info[static_cast<std::size_t>(w)];
    for (std::size_t k = 0; k < from.size(); ++k)
        W.insertedText[k] = InsertedText{from[k].plotHandle, from[k].x, from[k].y, from[k].text};
}

} // namespace

void OuvertureGraphic(const fs::path& path, int userFlag) {
    auto& sh = shellState();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        PopupErreur(files::err::NoFile);
        return;
    }
    if (windowLimitReached()) return;
    std::string bytes;
    std::optional<files::TraceGroup> group;
    if (readHead(path, files::kGroupFileBytes, bytes))
        group = files::decodeTraceGroup(vk::bytes::asBytes(bytes));
    bool ok = group.has_value();
    for (std::size_t k = 0; ok && k < group->parts.size(); ++k)
        ok = group->parts[k].empty() || partDecodes(group->parts[k]);
    if (!ok) {
        PopupErreur(files::err::InvalidFormat);
        return;
    }

    const int w = newWindow();
    if (w < 0) return;
    auto& W = sh.Info[static_cast<std::size_t>(w)];
    W.kind = 0;
    ui::setPanelTitle(W.panel, group->title);
    copyTexts(group->texts, w);

    for (const auto& part : group->parts) {
        if (part.empty()) continue;
        // Written under the slot the trace will take, so that it becomes its backing file.
        const int target = isGraphWindow(sh.grafic) ? sh.grafic : w;
        const int slot = files::filesState().waveInfo.freeSlot(target).value_or(0);
        const fs::path name = backingFilePath(target, slot);
        if (!paths::writeFileAtomically(name, std::span<const std::uint8_t>(part))) {
            PopupErreur(kWriteError);
            continue;
        }
        if (part.size() == files::kPersistenceFileBytes)
            OuverturePersistance(name, 0);
        else
            files::OuvertureFichier(name, 0);
    }
    placeTexts(w);
    if (userFlag) files::MemoFichier(path);
    followScrollBar(w);
    refreshReadouts(W.panel);
}

void OuvertureFonction(const fs::path& path, int userFlag) {
    auto& sh = shellState();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        PopupErreur(files::err::NoFile);
        return;
    }
    if (windowLimitReached()) return;
    std::string bytes;
    std::optional<files::FunctionResult> result;
    if (readHead(path, files::kFunctionResultReadBytes, bytes))
        result = files::decodeFunctionResult(vk::bytes::asBytes(bytes));
    if (!result) {
        PopupErreur(files::err::InvalidFormat);
        return;
    }

    sh.Nolegend = 1;
    const int w = newWindow();
    sh.Nolegend = 0;
    if (w < 0) return;
    auto& W = sh.Info[static_cast<std::size_t>(w)];
    ui::setPanelTitle(W.panel, result->title);
    setSelectorTitle(w, result->title);
    W.kind = result->kind;
    copyTexts(result->texts, w);
    const int s = result->slot;
    files::Trace& trace = files::filesState().waveInfo.at(w, s);
    trace.descriptor = result->descriptor;
    trace.samples = std::move(result->values);
    if (trace.descriptor.pointCount == kLongResultPoints) {
        W.zoom = kLongResultZoom;
        GestionAffichage(0, display::command::ZoomOut, nullptr, panelHandle(panel_number::MainPanel));
    }

    const bool fft = W.kind == kFftLinear || W.kind == kFftDb;
    int colour = opener::kBlack;
    if (fft || (W.kind >= 2 && W.kind <= 11))
        colour = sh.color[static_cast<std::size_t>(s)];
    else if (W.kind == kAveragePowerKind)
        colour = sh.color[kAveragePowerColour];

    graph::GraphModel* g = ui::graphModel(W.panel, graph_window::Graph);
    if (!g) return;
    const auto& values = std::get<files::DoubleSamples>(trace.samples);
    const std::size_t n = values.size();
    graph::TraceStyle style;
    style.colour = static_cast<graph::Colour>(colour);
    style.plotStyle = graph::PlotStyle::Line;
    style.thickness = 1;
    style.pointStyle = graph::PointStyle::None;
    if (fft) {
        std::vector<double> xs(n);
        for (std::size_t i = 0; i < n; ++i)
            xs[i] = static_cast<double>(i) * trace.descriptor.secondsPerPoint;
        g->setLabelsVisible(graph::AxisId::X, true);
        if (trace.descriptor.secondsPerDivision != files::kSampleIndexAxis)
            g->setAxisName(graph::AxisId::X, "kHz");
        const bool logarithmic = result->xAxisMapping == 1;
        g->setLogarithmic(graph::AxisId::X, logarithmic);
        const std::size_t first = logarithmic && n > 1 ? 1 : 0;
        if (n > first + 1) g->setAxisRange(graph::AxisId::X, xs[first], xs.back());
        ui::setRange(W.panel, sh.GRAPH_SCROLL, 0, static_cast<int>(n));
        ui::setPageSize(W.panel, sh.GRAPH_SCROLL, static_cast<int>(n));
        g->setLabelsVisible(graph::AxisId::Y, true);
        g->setAxisName(graph::AxisId::Y, trace.descriptor.unit);
        g->setAutoscale(graph::AxisId::Y, true);
        trace.descriptor.plotHandle =
            g->plotXY(std::span<const double>(xs), std::span<const double>(values), style);
    } else {
        g->setLabelsVisible(graph::AxisId::Y, true);
        g->setAxisName(graph::AxisId::Y, trace.descriptor.unit);
        g->setAutoscale(graph::AxisId::Y, true);
        trace.descriptor.plotHandle = g->plotY(std::span<const double>(values), style);
    }
    GestionAffichage(0, display::command::Scales, nullptr, panelHandle(panel_number::MainPanel));
    placeTexts(w);
    if (userFlag) files::MemoFichier(path);
    followScrollBar(w);
}

} // namespace vk::shell
