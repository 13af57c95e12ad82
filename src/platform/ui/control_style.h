#pragma once
// Looks of a control that the common attributes do not cover: the fill colour of a progress bar,
// bold text, and text added at the end of a text box. Same conventions as controls.h: setters
// return a status, getters a neutral value when the control or the attribute does not exist.
// UI thread only.
#include <string>

#include "platform/ui/types.h"

namespace vk::ui {

// Progress bars.
int setBarColour(int panel, int control, Colour colour);
Colour barColour(int panel, int control);

// Any control with text.
int setTextBold(int panel, int control, bool bold);
bool isTextBold(int panel, int control);

// Text boxes: adds text at the end and scrolls to it.
int appendText(int panel, int control, const std::string& text);

} // namespace vk::ui
