#pragma once
// Display command 50 on a graph window: the X and Y grids of graph 2, and in a persistence window
// its graticule and map.
namespace vk::shell::display_ui {

void toggleGrid(int w);

} // namespace vk::shell::display_ui
