#pragma once
// The trace-number popup of a Quillaven export (panel 12 of vkdoran.uir): the user picks the
// number under which the trace is stored on the handheld.
#include "platform/ui/types.h"

namespace vk::shell {

namespace trace_number_panel {
inline constexpr int Number = 2;
inline constexpr int Ok = 3;
inline constexpr int Cancel = 4;
inline constexpr int FileName = 7;
inline constexpr int Prompt = 8;
} // namespace trace_number_panel

// `NumeroFichier`: a new number shows its file name; OK sends the trace under it and closes the
// popup when the handheld took it (a failure is shown and the popup stays); Cancel closes it.
int NumeroFichier(int panel, int control, ui::Event event, int data1, int data2);

// Its texts in the user's language: `TraducNumFichier` (shell/translate/traduc_dialogs.h).

void registerNumeroFichierCallback();

} // namespace vk::shell
