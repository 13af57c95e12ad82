/*
 * Opens a persistence file as a colour map layer in a graph window. The file is decoded first,
 * then a window and slot are chosen: the active window if it can take another layer, else a new
 * one. The source is copied to the slot's backing file, the map is prepared and merged with the
 * layer below, and the plot goes to the graph. The new plot handle is stored in the shared
 * waveInfo, where the next opening looks to decide whether this window still has room.
 */
#include "files/error_numbers.h"
#include "files/files_state.h"
#include "shell/opener/trace_opener.h"
#include "shell/opener/trace_window.h"
#include "files/persistence_file.h"
#include "instrument/instrument_globals.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/graph_control.h"
#include "shell/display_ui/display_ui.h"
#include "shell/errors/popup_erreur.h"
#include "shell/opener/window_glue.h"
#include "shell/opener/window_openers.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"

#include <system_error>

namespace vk::shell {

namespace fs = std::filesystem;
using namespace opener;

namespace {

constexpr graph::Colour kAbovePalette = 0xC0C0C0;
constexpr double kMapX0 = 2;
constexpr double kMapXStep = 4;
constexpr double kMapY0 = 100;
constexpr double kMapYStep = -1.15;

// Null stands for a free slot, a window without a graph or a handle the graph does not return a
// plot for, so callers need a single test.
const graph::Plot* slotPlot(int w, int slot) {
    const auto& trace = files::filesState().waveInfo.at(w, slot);
    if (!trace.inUse()) return nullptr;
    graph::GraphModel* g =
        ui::graphModel(shellState().Info[static_cast<std::size_t>(w)].panel, graph_window::Graph);
    return g ? g->plot(trace.descriptor.plotHandle) : nullptr;
}

// A window takes another layer when it is a persistence window (or empty) holding nothing but
// layers, with one of slots 0 to 3 free: that slot.
std::optional<int> layerSlot(int w) {
    const auto& traces = files::filesState().waveInfo.window(w);
    bool holdsAny = false;
    // Goes through all kSlotCount slots, not just those for layers: one ordinary trace in a high
    // slot is enough to refuse the window.
    for (int t = 0; t < files::kSlotCount; ++t) {
        if (!traces[static_cast<std::size_t>(t)].inUse()) continue;
        holdsAny = true;
        const graph::Plot* p = slotPlot(w, t);
        if (!p || p->kind != graph::PlotKind::Intensity) return std::nullopt;
    }
    if (holdsAny && shellState().Info[static_cast<std::size_t>(w)].kind != kPersistenceKind)
        return std::nullopt;
    // The lowest free slot wins, so a gap is filled first: with 0 and 2 in use the result is 1.
    // The slot below a result above 0 is therefore in use.
    for (int t = 0; t < files::kPersistenceLayers; ++t)
        if (!traces[static_cast<std::size_t>(t)].inUse()) return t;
    return std::nullopt;
}

} // namespace

void OuverturePersistance(const fs::path& path, int userFlag) {
    auto& sh = shellState();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        PopupErreur(files::err::NoFile);
        return;
    }
    ui::WaitCursor wait;
    // Decoded before any window is chosen or created, so an unreadable file leaves the windows as
    // they were.
    files::PersistenceResult decoded = files::dvDRL9676_FilePersToGraph(path);
    if (!decoded.ok()) {
        wait.release();
        PopupErreur(decoded.error);
        return;
    }

    int w = sh.grafic;
    std::optional<int> slot = isGraphWindow(w) ? layerSlot(w) : std::nullopt;
    if (!slot) {
        w = newWindow();
        if (w < 0) return;
        slot = 0;
    }
    const int t = *slot;
    auto& W = sh.Info[static_cast<std::size_t>(w)];
    if (W.kind != kPersistenceKind) {
        W.kind = kPersistenceKind;
        CreationRefCurs();
    }
    ui::setDimmed(W.panel, sh.GRAPH_SCROLL, true);
    if (!files::writeBackingFile(path, w, t, files::kPersistenceReadBytes)) {
        wait.release();
        PopupErreur(kWriteError);
        return;
    }

    files::PersistenceLayer& layer = decoded.layer;
    // Preparing and merging both work on layer.map, so they must come before its cells are moved
    // into the plot's map below.
    files::preparePersistenceLayer(layer.map, layer.mode, t);
    if (t > 0)
        if (const graph::Plot* below = slotPlot(w, t - 1); below && below->kind == graph::PlotKind::Intensity)
            files::mergePersistenceLayer(layer.map, below->intensity.cells, layer.mode);

    graph::GraphModel* g = ui::graphModel(W.panel, graph_window::Graph);
    if (!g) return;
    graph::IntensityMap map;
    map.columns = static_cast<int>(files::kPersistenceColumns);
    map.rows = static_cast<int>(files::kPersistenceRows);
    map.cells = std::move(layer.map);
    map.xOffset = kMapX0;
    map.xGain = kMapXStep;
    map.yOffset = kMapY0;
    map.yGain = kMapYStep;
    const auto& palette = instrument::instrumentGlobals().TabCol;
    map.palette.assign(palette.begin(), palette.end());
    map.aboveColour = kAbovePalette;
    // slotPlot finds the layer again through this handle; without it the window would be refused
    // for the next layer.
    layer.descriptor.plotHandle = g->plotIntensity(std::move(map));

    const int colour = sh.color[static_cast<std::size_t>(t)];
    placeLayerMarker(W.panel, t, layer.descriptor.position, colour);
    auto& stored = files::filesState().waveInfo.at(w, t);
    stored = files::Trace{};
    stored.descriptor = layer.descriptor;

    if (g->gridVisible(graph::AxisId::X) || g->gridVisible(graph::AxisId::Y)) TraceGrille(W.panel);
    refreshLegend(w);
    if (userFlag) files::MemoFichier(path);
    refreshReadouts(W.panel);
}

} // namespace vk::shell
