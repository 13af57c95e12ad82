/*
 * Small window steps shared by the openers, working on the shell state and on the controls of a
 * graph panel. An opener gets a window index from newWindow, fills the window, then places markers
 * and refreshes the legend and read-outs. Functions that take a window index use it unchecked, so
 * a -1 from newWindow must be caught first.
 */
#include "shell/opener/window_glue.h"

#include "shell/opener/opener_services.h"
#include "platform/paths/atomic_file.h"
#include "platform/ui/controls.h"
#include "shell/display/legend.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"

#include <fmt/format.h>

namespace vk::shell::opener {

bool isGraphWindow(int w) {
    return w >= 0 && w < shellState().nb_panel;
}

int newWindow() {
    const int before = shellState().nb_panel;
    CmdFileNew();
    const int w = shellState().grafic;
    // The window count must have grown as well, because grafic alone could still name the window
    // that was active before.
    return shellState().nb_panel > before && isGraphWindow(w) ? w : -1;
}

void placeLayerMarker(int panel, int slot, int position, int colour) {
    const int h = ui::controlRect(panel, graph_window::Graph).height;
    const int control = graph_window::FirstMarker + slot;
    // With h = 216, position 125 gives 100 * 200 / 200 + 5 = 105. Position 25 gives 205, beyond
    // the limit of 200, so the marker stops at 200 and slot 0 is titled "1 >".
    int top = static_cast<int>((225 - position) * (h - 16) / 200.0 + 5.0);
    if (top < 2 || top > h - 16) {
        top = top < 2 ? 2 : h - 16;
        ui::setValue(panel, control, fmt::format("{} >", slot + 1));
    }
    ui::setControlTop(panel, control, top);
    ui::setTextColour(panel, control, colour);
    ui::setVisible(panel, control, true);
}

void refreshLegend(int w) {
    if (shellState().Info[static_cast<std::size_t>(w)].stripWidth == display::kStripWidth)
        if (const auto& legend = files::openerServices().afficheLegende) legend();
}

void refreshReadouts(int panel) {
    ui::raiseControlEvent(panel, graph_window::Graph, ui::Event::Commit, 1, 0);
}

void setSelectorTitle(int w, const std::string& title) {
    ui::setItemLabel(shellState().PanelTab[tab_page::Display], display_tab::WindowSelector, w, title);
}

bool readHead(const std::filesystem::path& path, std::size_t maxBytes, std::string& out) {
    // On failure out keeps its earlier content.
    auto bytes = paths::readWholeFile(path, maxBytes);
    if (!bytes) return false;
    out = std::move(*bytes);
    return true;
}

} // namespace vk::shell::opener
