#pragma once
// Small helpers of the display glue: the active graph window, its record, traces and graph, the
// confirmed display colours, and the run-time controls of the scales strip.
#include "files/trace_model.h"
#include "platform/ui/types.h"
#include "shell/display/legend.h"
#include "shell/state/shell_state.h"

#include <string>

namespace vk::graph {
class GraphModel;
}

namespace vk::shell::display_ui {

// The active graph window (`grafic`) when it is one of the open windows; -1 otherwise.
int activeWindowIndex();
files::WindowTraces& windowTraces(int w);
// Graph control 2 of window w (null when it has none).
graph::GraphModel* windowGraph(int w);
// Entry `entry` of the confirmed DisplayColours (black outside the table).
ui::Colour displayColour(int entry);
// Makes window w the active panel.
void activateWindow(int w);

// A text message with a transparent background at `at`, holding `text` in `colour`; its id, or 0.
int createText(int panel, const display::ControlPlace& at, const std::string& text, ui::Colour colour,
               bool visible = true);
// A text of the scales strip: as createText, in the strip's small font, shrinking further when
// its text is wider than fitWidth.
int createStripText(int panel, const display::ControlPlace& at, const std::string& text, ui::Colour colour,
                    int fitWidth);
// A frame with a transparent background; its id, or 0.
int createFrame(int panel, const display::ControlPlace& at);
// Discards the control when it exists and sets its id to 0.
void discardControl(int panel, int& id);
// Moves a control to `top` / `left` when it exists (the scroll bar is never moved by these).
void moveControlTop(int panel, int control, int top);
void moveControlLeft(int panel, int control, int left);
void shiftControlLeft(int panel, int control, int by);

} // namespace vk::shell::display_ui
