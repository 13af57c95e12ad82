#pragma once
// The Display commands on the widgets of the graph windows: the dispatcher (50 grid, 51 delta
// cursors, 52 scales strip, 53 colours, 55 and 56 zoom, 58 full screen, 60 XY view, 61 function),
// the Display tab's callback, the scales strip with its legend lines and read-out controls, the
// persistence graticule and the cursor read-outs of graph control 2.
//
// The commands act on the active graph window (`grafic`); the decisions and texts come from
// shell/display, this folder only applies them to the panels and graphs.
#include "platform/ui/types.h"

namespace vk::shell {

// Display command dispatcher, called with menu bar 0 and the main panel. Ids other than 50 to 53,
// 55, 56, 58, 60 and 61 do nothing.
void GestionAffichage(int menuBar, int item, void* callbackData, int panel);

// Callback of the Display tab page: highlights, its picture buttons and the window selector.
int GestionAffichage2(int panel, int control, ui::Event event, int eventData1, int eventData2);

// Callback of graph control 2 of every graph window and of the Ref control of a persistence
// window: Commit refreshes the read-outs of cursor 1 and then those of the delta cursors,
// ValueChanged those of the delta cursors only. Does nothing unless `panel` is the active graph
// window's and its scales strip is shown. Returns 0.
int ValCurseur(int panel, int control, ui::Event event, int eventData1, int eventData2);

// The scales strip of the active window: completes it with the legend lines of the traces that
// have none yet (and makes room for the strip when it has none).
void AfficheLegende();
// Creates the seven delta read-outs of the active window and refreshes the read-outs.
void AfficheDelta();
// Discards them.
void RetireDelta();
// Creates the Ref selector of the active persistence window.
void CreationRefCurs();
// Writes the zoom factor into the (hidden) zoom label of the active window, creating it if needed.
void AfficheZoom();

// Draws the graticule of the persistence map on graph 2 of `panel` (a graph window), replacing the
// one drawn before.
void TraceGrille(int panel);

// Registers "ValCurseur" and "GestionAffichage2" (control callbacks) and "GestionAffichage" (menu
// callback) by name.
void registerDisplayCallbacks();

} // namespace vk::shell
