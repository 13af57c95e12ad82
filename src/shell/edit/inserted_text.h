#pragma once
// The three inserted texts of a graph window and their dialog (InsertTextPanel).
#include "platform/ui/types.h"

#include <cstddef>

namespace vk::shell::edit {

// The longest inserted text, in characters.
inline constexpr std::size_t kInsertedTextMax = 200;

// Edit 21 to 23: opens the dialog for inserted text k (0 to 2) of graph window w.
void openInsertTextDialog(int w, int k);
// Title and close button of InsertTextPanel in the current language.
void TraducInserertexte(int panel);
// Callback of InsertTextPanel.
int Minmax(int panel, int control, ui::Event event, int eventData1, int eventData2);

} // namespace vk::shell::edit
