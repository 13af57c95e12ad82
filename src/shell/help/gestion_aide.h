#pragma once
// The Help commands (ids 67, 69, 71): the manual of the current language in the desktop's PDF
// viewer, the maker's download page in the browser, and the About panel (the splash panel shown
// again with the program file's date).
#include "platform/ui/types.h"

namespace vk::shell::help {

// The dispatcher `GestionAide` (menu bar, item id, callback data, panel); other ids do nothing.
void GestionAide(int menuBar, int item, void* callbackData, int panel);
// Callback of the Help tab page.
int GestionAide2(int panel, int control, ui::Event event, int eventData1, int eventData2);
// Callback of the About panel.
int Presentation(int panel, int control, ui::Event event, int eventData1, int eventData2);

// Registers the callbacks and fills the shell's hook.
void installHelp();

} // namespace vk::shell::help
