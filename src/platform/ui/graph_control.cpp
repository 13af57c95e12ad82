#include "platform/ui/graph_control.h"

#include <QPointer>

#include "platform/graph/graph_view.h"
#include "platform/ui/control_impl.h"
#include "platform/ui/controls.h"
#include "platform/ui/core.h"
#include "platform/ui/registry.h"

namespace vk::ui {

namespace {

// The (panel, control) that a graph widget is, found through the panel table.
bool locate(const QWidget* view, int& panel, int& control) {
    panel = detail::panelOfWidget(view);
    auto entry = detail::Table::get().panel(panel);
    if (!entry) return false;
    for (const auto& [id, c] : entry->controls)
        if (c && c->impl && c->impl->body() == view) {
            control = id;
            return true;
        }
    return false;
}

void raiseGraphEvent(const QPointer<graph::GraphView>& view, const graph::GraphEvent& e) {
    if (!view) return;
    int panel = 0;
    int control = 0;
    if (!locate(view, panel, control)) return;
    switch (e.kind) {
    case graph::GraphEventKind::CursorMoving:
        raiseControlEvent(panel, control, Event::ValueChanged, e.cursor, 0);
        break;
    case graph::GraphEventKind::CursorReleased:
        raiseControlEvent(panel, control, Event::Commit, e.cursor, 0);
        break;
    case graph::GraphEventKind::MarkerReleased:
        raiseControlEvent(panel, control, Event::MarkerReleased, e.markerTop, e.markerLeft);
        break;
    default:
        // Clicks reach the control callback through the façade's own mouse handling.
        break;
    }
}

QWidget* makeGraph(QWidget* parent) {
    auto* view = new graph::GraphView(parent);
    QPointer<graph::GraphView> guarded(view);
    view->setEventHook([guarded](const graph::GraphEvent& e) { raiseGraphEvent(guarded, e); });
    return view;
}

void copyGraph(const QWidget* from, QWidget* to) {
    const auto* source = qobject_cast<const graph::GraphView*>(from);
    auto* target = qobject_cast<graph::GraphView*>(to);
    if (!source || !target) return;
    target->model() = source->model();
    target->model().refresh();
}

} // namespace

void registerGraphControl() {
    registerControlKind("graph", makeGraph, copyGraph);
}

graph::GraphView* graphView(int panel, int control) {
    return qobject_cast<graph::GraphView*>(controlWidget(panel, control));
}

graph::GraphModel* graphModel(int panel, int control) {
    graph::GraphView* view = graphView(panel, control);
    return view ? &view->model() : nullptr;
}

} // namespace vk::ui
