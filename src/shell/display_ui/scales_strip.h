#pragma once
// Display command 52: showing and hiding the scales strip of a graph window.
namespace vk::shell::display_ui {

// Puts up the strip of window w: frames, heading, legend lines, read-outs of cursor 1 (and the Ref
// selector of a persistence window), the delta read-outs when the delta cursors are on.
void showStrip(int w);
// Takes it down; the graph and the scroll bar take its width back.
void hideStrip(int w);

} // namespace vk::shell::display_ui
