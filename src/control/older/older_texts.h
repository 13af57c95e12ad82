#pragma once
// The texts of the older families' memory dialogs in the five languages, and the routines that
// put them on a freshly loaded dialog (`TraducImporter`, `TraducExporter6333`).
#include "shell/text/local_text.h"

namespace vk::control::older {

namespace texts {
extern const shell::LocalText importTitle;
extern const shell::LocalText exportTitle;
extern const shell::LocalText fileName;
extern const shell::LocalText drives;
// Kind list of the import dialog: traces, setup, screen copy.
extern const shell::LocalText kindWaveform;
extern const shell::LocalText kindSetup;
extern const shell::LocalText kindScreenCopy;
// Destinations of the export dialog.
extern const shell::LocalText frontPanel;
extern const shell::LocalText memory;
extern const shell::LocalText pcCard;
} // namespace texts

void TraducImporter(int panel);
void TraducExporter6333(int panel);

} // namespace vk::control::older
