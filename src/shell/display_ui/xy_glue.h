#pragma once
// Display command 60: a new XY window of the traces of window w.
namespace vk::shell::display_ui {

void openXYView(int w);

} // namespace vk::shell::display_ui
