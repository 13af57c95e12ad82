#pragma once
// Texts of the Control panel in the five languages.
#include "shell/text/local_text.h"

namespace vk::control::texts {

extern const shell::LocalText EyeDiagram;
extern const shell::LocalText Cumul;
extern const shell::LocalText WarningCumul;

} // namespace vk::control::texts
