#pragma once
// The KT6333 Control panel `Control6333Panel` (panel 5): a modal pop-up whose committed changes
// go to the instrument at once through the family's driver.
#include "platform/ui/types.h"

namespace vk::control::older {

// Options command 33 on a KT6333 instrument: loads the panel, titles it, locks the instrument's
// front panel (":SYST:KLOC ON\n"), reads the settings into it and shows it as a modal pop-up.
void openControl6333Panel();

// The KT6333 branch of the settings read-back: the instrument's settings onto the panel, the run
// state into `SetUp`. Returns 0 (the family's replies are not checked), or the negative status of
// a lost link.
int LectureConfig6333(int panel);

// `Controle6333`: the panel's control callback. A change of a range or time-base ring is copied to
// its twin; a commit sends it. A command the instrument refuses is reported and the panel is read
// back, so that it never shows a setting the instrument does not have. Close unlocks the front
// panel (":SYST:KLOC OFF\n") and discards the panel, whether or not the unlock could be sent.
int Controle6333(int panel, int control, ui::Event event, int data1, int data2);

void registerControle6333Callback();

} // namespace vk::control::older
