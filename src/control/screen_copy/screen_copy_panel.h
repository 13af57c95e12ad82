#pragma once
// The `ScreenCopyPanel` (panel 8): a screen copy drawn by an older family's driver shown on the
// panel, and the panel's picture saved as a bitmap file.
#include "instrument/screen_copy/screen_drawing.h"

#include <filesystem>

namespace vk::control {

// Loads panel 8 of resourceFile as a top-level panel and renders the drawing on it: marks hidden,
// then the frame lines, the traces (thin solid black lines, no point markers), the legends and the
// marks shown. The panel's handle, or a negative value when it could not be loaded.
int showScreenCopy(const std::filesystem::path& resourceFile, const instrument::ScreenDrawing& drawing);

// Writes the panel's picture as a 24-bit bitmap; false when nothing could be written.
bool saveScreenCopy(int panel, const std::filesystem::path& file);

} // namespace vk::control
