#pragma once
// The Control panel `ControlPanel` (panel 6): its control callback `Controle`, the vertical range
// `TrtVertical`, the filling `MAJControle`, the settings read-back `LectureConfig` and the panel
// callback `AjustControl` (the part that does not belong to the live window).
#include "platform/ui/types.h"

namespace vk::control {

// The loaded Control panel's handle, 0 when it is not loaded.
int controlPanel();

int Controle(int panel, int control, ui::Event event, int data1, int data2);
// channel 0 to 3: sets both range controls of the channel to index and applies it.
void TrtVertical(int channel, int index);

// Prepares the loaded panel for the connected family and reads the settings into it; -1 when
// the settings could not be read.
int MAJControle();
// Reads the instrument's settings into `SetUp` and the panel: 0, or -1 when they could not be read
// (the user was told why).
int LectureConfig();

// The Control panel's panel callback: through the live view when it provides it, else our own.
int AjustControl(int panel, int control, ui::Event event, int data1, int data2);
// The part of the panel callback without the live window: focus colours, close, move.
int closeAndFocusHandling(int panel, ui::Event event);

// Registers "Controle" and "AjustControl" by name and fills the Options hooks of the panel.
void installControlPanel();

} // namespace vk::control
