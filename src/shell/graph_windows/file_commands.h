#pragma once
// The File commands (GestionFichier: 3 new window, 4 open, 5 save, 6 close window, 11 print,
// 14 quit; 8 import and 9 export through the shell hooks), the File tab's
// callback and the dimming of its import and export buttons.
#include "platform/ui/types.h"

namespace vk::shell {

void GestionFichier(int menuBar, int item, void* callbackData, int panel);

// The commands, for callers that name them. `panel` is the panel that raised the command.
// CmdFileNew: on success grafic is the new window's index and nb_panel grew by one; with 12
// windows open it shows message 1 and changes nothing.
void CmdFileNew();
void CmdFileOpen();
void CmdFileSave();
void CmdFileClose();
void CmdFilePrint();
void CmdFileQuit(int panel);

// Callback of the File tab's controls.
int GestionFichier2(int panel, int control, ui::Event event, int eventData1, int eventData2);

// Dims (1) or enables (0) the File tab's import and export buttons.
void CtrlMenu(int dimmed);

} // namespace vk::shell
