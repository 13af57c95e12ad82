#pragma once
// Entry points of other parts of the program that the shell calls and that are not in this tree
// yet. Each has a least-behaviour stand-in (a weak definition in stubs_pending.cpp) that the real
// one replaces; the comment of each says which work brings it.
#include "shell/display_ui/display_ui.h" // GestionAffichage

#include <filesystem>

namespace vk::link {
class Session;
}

namespace vk::shell {

// Edit command dispatcher (the Edit commands work). Stand-in: does nothing.
void GestionEdition(int menuBar, int item, void* callbackData, int panel);

// Help command dispatcher (the Help and About work). Stand-in: does nothing.
void GestionAide(int menuBar, int item, void* callbackData, int panel);

// Fetches the remote viewer's archive from the instrument into `file` (the instrument data
// transfer work). Returns 0 or -1. Stand-in: -1.
int DarvolinFileTransfer(link::Session& session, const std::filesystem::path& file);

// Saves and closes the Excel workbook and quits Excel (the Excel export work). Stand-in: nothing.
void FermetureExcel();

} // namespace vk::shell
