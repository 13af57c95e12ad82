#pragma once
// Display commands 51 (delta cursors) and 55 / 56 (zoom ladder) on a graph window.
namespace vk::shell::display_ui {

void toggleDeltaCursors(int w);
void zoomWindow(int w, bool zoomIn);

} // namespace vk::shell::display_ui
