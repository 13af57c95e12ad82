#pragma once
// The main panel's callback: keyboard shortcuts, focus, the main window's layout, closing viewer
// windows and the exit sequence.
#include "platform/ui/types.h"

#include <filesystem>

namespace vk::shell {

// Panel callback of MainPanel (and of the panels that forward their keys and close events to it).
int Sortir(int panel, ui::Event event, int eventData1, int eventData2);

// Lays out the main window for its current size: the tab control W + 5 wide, each tab page's
// full-width decoration W wide, the status bar W wide at H - 24.
void layoutMainWindow();

// Paints the active tab page 0xE4EDF9 and the others 0xC4D5E6.
void paintTabPages();

// A viewer window shows a file the program created itself (a transfer file): closing the viewer
// deletes it. Viewers of other files never delete them.
void markViewerFileOwned(int viewerPanel, const std::filesystem::path& file);

} // namespace vk::shell
