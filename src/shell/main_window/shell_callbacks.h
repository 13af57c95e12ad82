#pragma once
// The shell's callbacks that the resource file and the platform call by name or by function, and
// their installation.
#include "platform/ui/types.h"

namespace vk::shell {

// Tray-icon callback: its menu's item (Quit) runs the exit sequence.
int IconFunc(int iconHandle, ui::Event event, int data);

// Main callback of the event loop: the end of the desktop session runs the exit sequence.
int MainCallBack(int menuBar, int menuItem, ui::Event event);

// Callback of MainPanel's tab control: keeps the active graph window in front and paints the pages.
int GestionTab(int panel, int control, ui::Event event, int eventData1, int eventData2);

// Registers the shell's callbacks by name, the graph control, and the shell's hooks of the error
// pop-up and the instrument code.
void installShellCallbacks();

} // namespace vk::shell
