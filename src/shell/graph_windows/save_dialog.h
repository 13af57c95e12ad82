#pragma once
// The dialogs of the File Save command: the .sfc file chooser with its overwrite question, and the
// trace-selection dialog of trace, persistence and recorder windows.
#include <filesystem>
#include <optional>

namespace vk::shell {

// Asks for a .sfc file until the user picks a new file or agrees to replace an existing one;
// nothing when the user cancels.
std::optional<std::filesystem::path> chooseSfcTarget();

// Titles SaveTracesPanel and its texts in the current language for a window of that kind.
void TraducSelection(int panel, int kind);

// Loads SaveTracesPanel for window w, sets its choices and shows it as a modal pop-up; its own
// callback saves.
void showSaveTracesPanel(int w);

} // namespace vk::shell
