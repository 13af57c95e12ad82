#pragma once
// The Edit commands (ids 16 to 27): traces cut, copied, pasted and deleted through the trace
// clipboard file, texts inserted in a graph window, the main window or the active window copied
// to the system clipboard as an image, and the active graph window renamed.
#include "platform/ui/types.h"

namespace vk::shell::edit {

// The dispatcher `GestionEdition` (menu bar, item id, callback data, panel); other ids do nothing.
void GestionEdition(int menuBar, int item, void* callbackData, int panel);
// Callback of the Edit tab page.
int GestionEdition2(int panel, int control, ui::Event event, int eventData1, int eventData2);
// Copy: the backing file of the trace under cursor 1 of the active window goes to the trace
// clipboard. 0 after copying, -1 after a refusal (shown).
int StockInfo();

// Registers the Edit tab's and the insert-text dialog's callbacks and fills the shell's hook.
void installEdit();

} // namespace vk::shell::edit
