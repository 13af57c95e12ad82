#pragma once
// Bitmaps of panels and controls (clipboard, bitmap files) and printing a panel.
#include <QImage>
#include <string>

#include "platform/ui/types.h"

namespace vk::ui {

// The panel's client area (with its child panels) or the control, as drawn now. Null image for a
// bad handle.
QImage panelImage(int panel);
QImage controlImage(int panel, int control);
int copyPanelToClipboard(int panel);
int copyControlToClipboard(int panel, int control);

// Printing a panel. The print dialog goes through the Prompter; settings are applied before it and
// read back after a successful print.
struct PrintSettings {
    int landscape = 0; // 0 portrait, 1 landscape
    int duplex = 0;    // 0 one-sided, 1 two-sided
};
struct PrintOptions {
    bool greyScale = false;  // print in grey levels
    bool scaleToPage = true; // fit the page; otherwise the panel's size at screen resolution
    std::string title;       // the print dialog's title / document name
};
// kOk, kErrCancelled when the user cancelled the dialog, kErrPrintFailed, kErrBadPanel.
int printPanel(int panel, const PrintOptions& options, PrintSettings& settings);

} // namespace vk::ui
