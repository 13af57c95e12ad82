/*
 * Carries a decoded trace into its graph window: copies the file's bytes to the slot's backing
 * file, plots the samples, sets the marker control and refreshes the read-outs. The functions keep
 * no state of their own and find their target by panel, window and slot. The plot handle that
 * plotTrace returns belongs in the trace's descriptor, and placePositionMarker may correct the
 * position in that same descriptor.
 */
#include "shell/opener/trace_window.h"

#include "files/trace_placement.h"
#include "platform/graph/graph_model.h"
#include "platform/paths/atomic_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "shell/state/ui_ids.h"
#include "shell/windows_files/backing_files.h"

#include <algorithm>
#include <span>
#include <system_error>
#include <type_traits>
#include <variant>

namespace vk::files {

namespace fs = std::filesystem;

namespace {

// The first n samples, in the type they were decoded in.
graph::SampleArray firstSamples(const TraceSamples& samples, std::size_t n) {
    return std::visit(
        [n](const auto& s) -> graph::SampleArray {
            using T = std::decay_t<decltype(s)>;
            // A trace without decoded samples holds monostate and gives an empty array, so the
            // caller needs no special case.
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else {
                // The smaller count keeps the span inside the samples: a pointCount of 500 with
                // 300 decoded samples gives 300.
                return std::span(s.data(), std::min(n, s.size()));
            }
        },
        samples);
}

} // namespace

bool writeBackingFile(const fs::path& opened, int window, int slot, std::size_t maxBytes) {
    std::error_code ec;
    // Comparing a backing file that does not exist yet gives false through ec instead of throwing,
    // and the copy goes ahead. Reopening a backing file stops here, so it is not cut down to
    // maxBytes.
    if (fs::equivalent(opened, shell::backingFilePath(window, slot), ec)) return true;
    const auto bytes = paths::readWholeFile(opened, maxBytes);
    return bytes &&
           writeBackingFile(opened, window, slot,
                            std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

bool writeBackingFile(const fs::path& opened, int window, int slot, std::span<const std::uint8_t> bytes) {
    const fs::path backing = shell::backingFilePath(window, slot);
    std::error_code ec;
    if (fs::equivalent(opened, backing, ec)) return true;
    // The backing copy lives in the work folder, which does not outlive the program: no wait
    // for the disk.
    return paths::writeFileAtomically(backing, bytes, paths::Durability::Scratch);
}

int plotTrace(int panel, const Trace& trace, int colour) {
    graph::GraphModel* g = ui::graphModel(panel, shell::graph_window::Graph);
    if (!g) return 0;
    graph::TraceStyle style;
    style.colour = static_cast<graph::Colour>(colour);
    style.plotStyle = graph::PlotStyle::Line;
    style.lineStyle = graph::LineStyle::Solid;
    style.thickness = 1;
    style.pointStyle = graph::PointStyle::None;
    // A negative pointCount becomes 0 before the cast; -1 cast directly to size_t would be a huge
    // count.
    const auto count = static_cast<std::size_t>(std::max(trace.descriptor.pointCount, 0));
    const graph::PlotHandle handle = g->plotY(firstSamples(trace.samples, count), style);
    // Cursor 1 attaches to the traces' points.
    g->setPlotSnappable(handle, true);
    return handle;
}

void placePositionMarker(int panel, int slot, TraceDescriptor& descriptor, int colour) {
    const int height = ui::controlRect(panel, shell::graph_window::Graph).height;
    const PositionMarker m = positionMarker(descriptor.position, height, slot);
    // The reset goes into the caller's descriptor, so the stored trace carries the centre position
    // from then on. The marker control itself is not touched on this path.
    if (!m.placed) {
        descriptor.position = kCentrePosition;
        return;
    }
    const int control = shell::graph_window::FirstMarker + slot;
    ui::setControlTop(panel, control, m.top);
    if (m.clamped) ui::setValue(panel, control, m.markerText);
    ui::setTextColour(panel, control, colour);
    ui::setVisible(panel, control, true);
}

void nudgeCursor(int panel) {
    // Cursor 1 is moved only when the graph has a cursor; the commit below is raised in either
    // case.
    if (graph::GraphModel* g = ui::graphModel(panel, shell::graph_window::Graph); g && g->cursorCount() > 0) {
        const graph::GraphPoint p = g->cursorPosition(1);
        g->setCursorPosition(1, p.x + 1, p.y);
    }
    ui::raiseControlEvent(panel, shell::graph_window::Graph, ui::Event::Commit, 1, 0);
}

} // namespace vk::files
