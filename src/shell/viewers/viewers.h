#pragma once
// The viewer windows: images (.bmp, .png, screen copies) and instrument setups (.cfg), each in a
// top-level window of its own with the viewer menu (Copy, Save, Print, Exit).
//
// Callers that show a file the program created itself (a transfer file fetched from an
// instrument) pass ViewerFile::ProgramTemporary: closing the viewer then deletes that file. A
// user's file is never deleted, whatever its name. When no viewer opens (negative result), the
// file stays the caller's.
#include "platform/ui/types.h"

#include <filesystem>

namespace vk::shell {

enum class ViewerFile { User, ProgramTemporary };

// The setup file's kind: its entry in the table of file kinds.
inline constexpr int kSetupKind = 1;

// `VisuImage`: opens an image viewer; userFlag 1 when the user chose the file (title with the
// path, recent files). Returns the viewer's panel, or a negative value after message 18 (no such
// file) or 7 (not an image).
int VisuImage(const std::filesystem::path& path, int userFlag, ViewerFile owner = ViewerFile::User);

// `VisuSetup`: opens a setup viewer and lays out the file with its family's view; byUser as
// userFlag. Returns the viewer's panel (it stays open after message 7 when the view fails), or
// a negative value after message 18 when the file is missing or unreadable (no window).
int VisuSetup(const std::filesystem::path& path, int byUser, ViewerFile owner = ViewerFile::User);

// `AjustageImage`: panel callback of an image viewer (the picture follows the panel; closing
// goes to the main callback's viewer close).
int AjustageImage(int panel, ui::Event event, int eventData1, int eventData2);

// `GestionMenu`: ViewerMenu's callback; items 3 Copy, 4 Save, 5 Print, 7 Exit.
void GestionMenu(int menuBar, int menuItem, void* callbackData, int panel);

// `TraducMenu2`: titles a viewer with the file-type word of row kind (1 setup, 2 screen copy)
// and gives its menu its texts, in the current language.
void TraducMenu2(int panel, int kind);

// Registers the viewers' callbacks and installs them as the openers of .png, .bmp and .cfg files
// (files::openerServices): a file opened with userFlag 0 from the run's private work folder, where
// the memory dialogs fetch their transfer files, is the program's own.
void installViewers();

} // namespace vk::shell
