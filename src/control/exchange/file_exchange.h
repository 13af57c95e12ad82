#pragma once
// File commands 8 and 9: the exchange of files with the instrument's memory. Both connect first
// (`OpenDev`) and end silently when that fails.
#include "platform/link/session.h"

#include <string>

namespace vk::control {

// Import: the family's import dialog (the older families' through OlderDialogsLink), with the
// presets of the current family: a Pavona IV in its home screen is put into oscilloscope mode,
// one in another mode opens on its memory, models of bands 1 and 2 offer traces and setups only.
void CmdFileImport();

// Export: the KT6333 family's export dialog (through OlderDialogsLink) or a chosen file routed by
// its content and size (see export_route.h) and sent to the instrument.
void CmdFileExport();

// The oscilloscope-mode check of a Pavona IV: asks the mode and switches an instrument in its
// home screen to oscilloscope mode (then waits 5 s). The mode reply.
std::string oscilloscopeModeCheck(link::Session& session);

} // namespace vk::control
