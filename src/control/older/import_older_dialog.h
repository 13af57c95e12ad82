#pragma once
// The import dialog `ImportPanel` (panel 17) of the KT5833 and KT7833 families: a trace, the
// current setup or a screen copy brought from the instrument and shown.
#include "platform/ui/types.h"

#include <filesystem>
#include <functional>

namespace vk::control::older {

// Where the imported files go: the trace opener, the setup viewer and the image viewer. Each is
// called with a transfer file of the program's own (user flag 0). Empty members: the program's
// openers (`OuvertureFichier`, `VisuSetup`, `VisuImage`).
struct ImportTargets {
    std::function<void(const std::filesystem::path&)> openTrace;
    std::function<void(const std::filesystem::path&)> showSetup;
    std::function<void(const std::filesystem::path&)> showImage;
};
ImportTargets& importTargets();

// The trace transfer file's name (in the private work folder); it is deleted once opened.
inline constexpr const char* kTraceTransferName = "______z_.trc";

// `Importer`: the dialog's control callback. The dialog closes before the transfer; a failing
// driver step is shown and leaves no file behind.
int Importer(int panel, int control, ui::Event event, int data1, int data2);

void registerImporterCallback();

// The dialog as File command 8 opens it for these families: loaded as a child of the main window,
// retitled, filled (the kind control committed) and shown as a modal pop-up. The panel's handle, or a
// negative value when it could not be loaded.
int openImportPanel();

} // namespace vk::control::older
