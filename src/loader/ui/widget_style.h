#pragma once
// Looks of the loader window that the UI façade does not offer as attributes: the fill colour of a
// progress bar, bold text, and text added at the end of a text box.
#include <string>

#include "platform/ui/types.h"

namespace vk::loader::ui {

int setBarColour(int panel, int control, vk::ui::Colour colour);
vk::ui::Colour barColour(int panel, int control);

int setBold(int panel, int control, bool bold);
bool isBold(int panel, int control);

// Adds text at the end of a text box and scrolls to it.
int appendText(int panel, int control, const std::string& text);

} // namespace vk::loader::ui
