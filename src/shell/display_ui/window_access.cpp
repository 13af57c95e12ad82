#include "shell/display_ui/window_access.h"

#include "files/files_state.h"
#include "files/trace_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"
#include "shell/display/legend.h"
#include "shell/state/ui_ids.h"

namespace vk::shell::display_ui {

namespace {

// The strip's geometry steps name controls by number; the window's scroll bar is made at run time
// and may hold one of those numbers: it keeps its place there.
bool movable(int panel, int control) {
    return control > 0 && ui::isControl(panel, control) && control != shellState().GRAPH_SCROLL;
}

} // namespace

int activeWindowIndex() {
    const auto& s = shellState();
    return (s.grafic >= 0 && s.grafic < s.nb_panel && s.grafic < files::kWindowCount) ? s.grafic : -1;
}

files::WindowTraces& windowTraces(int w) {
    return files::filesState().waveInfo.window(w);
}

graph::GraphModel* windowGraph(int w) {
    return ui::graphModel(windowRecord(w).panel, graph_window::Graph);
}

ui::Colour displayColour(int entry) {
    const auto& c = shellState().color;
    return (entry >= 0 && entry < static_cast<int>(c.size())) ? c[static_cast<std::size_t>(entry)] : 0;
}

void activateWindow(int w) {
    ui::setActivePanel(windowRecord(w).panel);
}

int createText(int panel, const display::ControlPlace& at, const std::string& text, ui::Colour colour,
               bool visible) {
    ui::ControlDef def;
    def.kind = "text";
    def.rect = {at.top, at.left, at.height, at.width};
    def.value = text;
    def.textColour = colour;
    def.background = ui::kTransparent;
    def.visible = visible;
    const int id = ui::newControl(panel, def);
    return id > 0 ? id : 0;
}

int createStripText(int panel, const display::ControlPlace& at, const std::string& text, ui::Colour colour,
                    int fitWidth) {
    ui::ControlDef def;
    def.kind = "text";
    def.rect = {at.top, at.left, at.height, at.width};
    def.value = text;
    def.textColour = colour;
    def.background = ui::kTransparent;
    def.fontPixels = display::kStripTextPixels;
    def.fitWidth = fitWidth;
    const int id = ui::newControl(panel, def);
    return id > 0 ? id : 0;
}

int createFrame(int panel, const display::ControlPlace& at) {
    ui::ControlDef def;
    def.kind = "decoration";
    def.frame = "box";
    def.rect = {at.top, at.left, at.height, at.width};
    def.background = ui::kTransparent;
    const int id = ui::newControl(panel, def);
    return id > 0 ? id : 0;
}

void discardControl(int panel, int& id) {
    if (id > 0 && ui::isControl(panel, id)) ui::discardControl(panel, id);
    id = 0;
}

void moveControlTop(int panel, int control, int top) {
    if (movable(panel, control)) ui::setControlTop(panel, control, top);
}

void moveControlLeft(int panel, int control, int left) {
    if (movable(panel, control)) ui::setControlLeft(panel, control, left);
}

void shiftControlLeft(int panel, int control, int by) {
    if (movable(panel, control))
        ui::setControlLeft(panel, control, ui::controlRect(panel, control).left + by);
}

} // namespace vk::shell::display_ui
