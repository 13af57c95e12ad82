#pragma once
// The openers of the program's window files: recordings (.rec) with their navigation by date,
// persistence layers (.per), trace groups (.grf) and function results (.sfc); and the callback of
// the trace-saving dialog. Each decodes its file completely before it touches a window, so a file
// that cannot be read leaves no half-made window behind.
#include "platform/ui/types.h"

#include <filesystem>

namespace vk::shell {

// Controls of a recorder window beside its graph.
namespace recorder_window {
inline constexpr int Previous = 8;
inline constexpr int Next = 9;
inline constexpr int Position = 10;
inline constexpr int Folder = 11;
inline constexpr int StartTime = 12;
inline constexpr int ShowNavigation = 1000; // NavigFichier called by the opener
} // namespace recorder_window

// navigate 0: a new recorder window; 1: replaces the recording of the active recorder window.
void OuvertureEnregistreur(const std::filesystem::path& path, int userFlag, int navigate);
int NavigFichier(int panel, int control, ui::Event event, int eventData1, int eventData2);

void OuverturePersistance(const std::filesystem::path& path, int userFlag);
void OuvertureGraphic(const std::filesystem::path& path, int userFlag);
void OuvertureFonction(const std::filesystem::path& path, int userFlag);

// Callback of SaveTracesPanel.
int ChoixTrace(int panel, int control, ui::Event event, int eventData1, int eventData2);

// Registers the callbacks by name and hands the openers to the file-type selection.
void installWindowFileOpeners();

} // namespace vk::shell
