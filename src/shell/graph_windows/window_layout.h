#pragma once
// The graph windows' own callbacks: focus colours and the active window, the layout after a
// resize, the move limits and the pop-up menu (RepereFenetre); the scroll bar (ScrollBarCallback);
// full screen (AjustPleinEcran); the Window commands cascade and tile (GestionFenetre) and the
// pop-up menu's dispatcher (GestionMenu3).
#include "platform/ui/types.h"

namespace vk::shell {

// Panel callback of every graph window. Size handling lays out the window that got the event.
int RepereFenetre(int panel, ui::Event event, int eventData1, int eventData2);

// Callback of each window's scroll bar: the X axis follows the bar's position and view size.
int ScrollBarCallback(int panel, int control, ui::Event event, int eventData1, int eventData2);

// Full screen of a graph window and back.
void AjustPleinEcran(int panel);

// 63 cascade, 64 tile; any other item activates every window whose menuItem equals it.
void GestionFenetre(int menuBar, int item, void* callbackData, int panel);

// Items 3 to 11 of the graph pop-up menu.
void GestionMenu3(int menuBar, int item, void* callbackData, int panel);

// Delta cursors 2 and 3 of a window's graph, kept across a resize.
struct DeltaCursors {
    bool present = false;
    double x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};
DeltaCursors MemoCurseur(int panel);
void RestorCurseur(int panel, const DeltaCursors& saved);

} // namespace vk::shell
