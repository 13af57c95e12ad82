// The cursor read-outs of a graph window: the cursors are read from graph 2, the texts computed by
// computeReadouts and written into the window's read-out controls.
#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "shell/display/readouts.h"
#include "shell/display/window_kinds.h"
#include "shell/display_ui/display_ui.h"
#include "shell/display_ui/window_access.h"
#include "shell/options/options_state.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace vk::shell {

namespace {

namespace d = display;
using namespace display_ui;

int clampedIndex(long index) {
    return static_cast<int>(std::clamp<long>(index, -1, INT_MAX));
}

d::ReadoutCursors readCursors(const graph::GraphModel& g) {
    d::ReadoutCursors c;
    c.cursorCount = g.cursorCount();
    if (c.cursorCount >= 1) {
        const graph::CursorIndex index = g.cursorIndex(1);
        const graph::GraphPoint at = g.cursorPosition(1);
        c.cursor1 = {index.plot, clampedIndex(index.point), at.x, at.y};
    }
    if (c.cursorCount > 1) {
        const graph::GraphPoint c2 = g.cursorPosition(2);
        const graph::GraphPoint c3 = g.cursorPosition(3);
        c.x1 = c2.x;
        c.y1 = c2.y;
        c.x2 = c3.x;
        c.y2 = c3.y;
    }
    return c;
}

std::vector<d::RecorderPage> recorderPages(const GraphWindow& W) {
    std::vector<d::RecorderPage> pages;
    pages.reserve(W.recorderTimes.size());
    for (const auto& r : W.recorderTimes)
        pages.push_back({r.startTime, r.blockEndTime, r.samplesPerBlock});
    return pages;
}

} // namespace

int ValCurseur(int panel, int, ui::Event event, int, int) {
    if (event != ui::Event::Commit && event != ui::Event::ValueChanged) return 0;
    const int w = activeWindowIndex();
    if (w < 0) return 0;
    const GraphWindow& W = windowRecord(w);
    if (panel != W.panel || W.stripWidth == 0) return 0;
    const graph::GraphModel* g = windowGraph(w);
    if (!g) return 0;

    int ref = 1;
    if (W.kind == d::window_kind::Persistence && W.refControl != 0) ref = ui::intValue(panel, W.refControl);
    const std::vector<d::RecorderPage> pages = recorderPages(W);
    const d::ReadoutWindow window{W.kind, &windowTraces(w), ref, pages,
                                  options::optionsState().FormatDate == options::kDateAmerican};
    const auto which = event == ui::Event::Commit ? d::ReadoutEvent::Commit : d::ReadoutEvent::ValueChanged;
    const d::Readouts out = d::computeReadouts(window, readCursors(*g), which);

    // In index order: X1 and Y1 are written before X2 and Y2.
    for (std::size_t r = 0; r < out.size(); ++r) {
        const int control = W.readoutText[r];
        if (!out[r] || control == 0) continue;
        if (out[r]->colour) ui::setTextColour(panel, control, displayColour(*out[r]->colour));
        ui::setValue(panel, control, out[r]->text);
    }
    return 0;
}

} // namespace vk::shell
