#pragma once
// The colours dialog (ColoursPanel, Display command 53): the user edits `colo`, a copy of the
// display colours `color`; every change shows at once in the open graph windows and the
// real-time window (MajCouleurs); OK keeps the copy, Cancel puts `color` back.
#include "platform/ui/types.h"
#include "shell/state/colour_entries.h"

#include <array>

namespace vk::shell {

// The colours the dialog's Default button sets (the configuration file's defaults differ).
inline constexpr std::array<int, colour_entry::Count> kDialogDefaultColours{
    0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0x000080, 0xC0C0C0, 0xFF0000, 0xFFFF00, 0x808080, 0x0000FF};

// MajCouleurs(10) applies every entry.
inline constexpr int kAllColourEntries = 10;

// Loads the dialog, retitles it, shows entry 0 and makes `colo` a copy of `color`.
void openColoursDialog();
// Titles and texts of ColoursPanel in the current language.
void TraducCouleur(int panel);
// Callback of ColoursPanel.
int Couleurs(int panel, int control, ui::Event event, int eventData1, int eventData2);
// Applies entry `entry` of `colo` (0 to 9; 10 for all) to every open graph window and the
// real-time window; larger values do nothing.
void MajCouleurs(int entry);

// Registers the callback and fills the Display command's hook.
void installColours();

} // namespace vk::shell
