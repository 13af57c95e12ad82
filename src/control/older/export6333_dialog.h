#pragma once
// The KT6333 export dialog `Export6333Panel` (panel 10): the trace under cursor 1 of the active
// graph window into a trace memory or as a file into a file memory, or a setup file of the current
// folder restored or copied to a file memory. Only files with the family's "KT6" signature go.
#include "platform/ui/types.h"

#include <string_view>

namespace vk::control::older {

// The name of the copy sent to a trace memory. The copies sent are made in the private work
// folder (never in the user's folder) and removed after the transfer.
inline constexpr std::string_view kFrontPanelCopyName = "_______9.trc";

// `Exporter6333`: the dialog's control callback. A refused name, a trace from another family or a
// missing trace gives its numbered message and the dialog stays; a driver failure is shown and the
// dialog stays unless the session was closed meanwhile; a successful export closes it.
int Exporter6333(int panel, int control, ui::Event event, int data1, int data2);

void registerExporter6333Callback();

// The dialog as File command 9 opens it for the KT6333 family once a trace window is active:
// loaded as a child of the main window, retitled, shown as a modal pop-up and filled. The panel's
// handle, or a negative value when it could not be loaded.
int openExport6333Panel();

} // namespace vk::control::older
