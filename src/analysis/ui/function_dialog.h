#pragma once
// The function dialog (FunctionPanel): five tab pages whose choices are kept in `Fonct`; OK runs
// the computation of the active page on the trace under cursor 1 of the active window.
#include "platform/ui/types.h"

namespace vk::analysis {

// Opens the dialog for the active window (Display command 61, after its checks).
void openFunctionDialog();

// Retitles the dialog and its pages in the current language.
void TraducFonction(int panel);

// Callback of the arithmetic page's operation and the filter page's type: shows the controls the
// choice uses. Acts on commit only; returns 0.
int MajFonction(int panel, int control, ui::Event event, int eventData1, int eventData2);

// Callback of OK (2) and Cancel (3) of the dialog. Acts on commit only; returns 0.
int ChoixFonction(int panel, int control, ui::Event event, int eventData1, int eventData2);

} // namespace vk::analysis
