#pragma once
// Placing the main window on the screen: a geometry read from the configuration file may lie off
// the screen or exceed it (a file from another display, or edited by hand). The window is shown
// within the screen's available area; the file keeps what it holds.
#include "shell/layout/window_rect.h"

namespace vk::shell::layout {

// `wanted` (client area, screen pixels) moved and shrunk so that it lies inside `screen`: a width
// or height larger than the area's becomes the area's; then the top and left are moved in so that
// the whole rectangle is inside. A rectangle already inside is returned unchanged. An empty
// screen area (none known) changes nothing.
WindowRect fitOnScreen(const WindowRect& wanted, const WindowRect& screen);

} // namespace vk::shell::layout
