#pragma once
// Full-screen toggle of a graph window (AjustPleinEcran), as geometry.
#include "shell/layout/window_rect.h"

namespace vk::shell::layout {

// Full screen inside a main window of mainWidth x mainHeight: top 132, left 3,
// height MH - 164, width MW - 6.
WindowRect fullScreenRect(int mainWidth, int mainHeight);

struct FullScreenResult {
    WindowRect rect;  // the window's new geometry
    WindowRect saved; // its savedGeometry afterwards
    bool changed = false;
};

// current: the window's geometry; saved: its savedGeometry; isActivePanel: whether it is the
// toolkit's active panel. A window in full screen goes back to saved (when a geometry was ever
// saved; a never-saved one, all zero, leaves the window where it is); an active window not in
// full screen saves its geometry and goes to full screen; an inactive one stays.
FullScreenResult AjustPleinEcran(const WindowRect& current, const WindowRect& saved, bool isActivePanel,
                                 int mainWidth, int mainHeight);

// Move limits (PANEL_MOVE): a top above 132 becomes 132, a left of 2 or less becomes 3.
WindowRect limitMove(WindowRect r);

} // namespace vk::shell::layout
