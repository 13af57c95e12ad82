#pragma once
// The status bar of the main window: the connection it shows (AfficheCom) and its buttons
// (TestConnexion: connect switch, Control button, remote viewer).
#include "platform/ui/types.h"

namespace vk::shell {

// connected: 1 after a successful connection, 0 after a disconnection.
void AfficheCom(int connected);

// Puts the status bar in front of the main window's other child panels (graph windows never
// cover it); runs after every event.
void bringStatusBarToFront();

// Callback of StatusBarPanel controls 2, 5 and 6.
int TestConnexion(int panel, int control, ui::Event event, int eventData1, int eventData2);

} // namespace vk::shell
