#pragma once
// The graph control of the panels: every control of kind "graph" in a resource file is a
// vk::graph::GraphView once registerGraphControl() has run (before the panels are loaded).
// Duplicating a panel or a graph control copies the graph's model (plots, axes, cursors).
//
// Cursor moves by the user reach the control callback: Event::ValueChanged while a cursor is
// dragged and Event::Commit when it is let go, with data1 = the cursor's number (1 to 3). Mouse
// clicks reach it as for any control (LeftClick, LeftClickUp, RightClick, RightClickUp,
// LeftDoubleClick, with the pointer in panel coordinates); a graph marker dropped by the user
// raises Event::MarkerReleased with its new top and left.
namespace vk::graph {
class GraphModel;
class GraphView;
} // namespace vk::graph

namespace vk::ui {

// Registers the "graph" control kind with the UI façade. Safe to call more than once.
void registerGraphControl();

// The graph of (panel, control), or null when that control is not a graph.
vk::graph::GraphView* graphView(int panel, int control);
vk::graph::GraphModel* graphModel(int panel, int control);

} // namespace vk::ui
