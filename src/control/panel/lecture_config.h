#pragma once
// The families' settings read-back, each into `SetUp` and the Control panel (see LectureConfig in
// control_panel.h). Each returns 0, or -1 after telling the user why nothing was applied.
#include "platform/link/session.h"

namespace vk::control {

int readBackKT7833(link::Session& session, int panel);
int readBackKT5833(link::Session& session, int panel);
int readBackCurrent(link::Session& session, int panel);

// The user told: the link failed (message 20), or a reply or record held a value outside its
// table (message 25). Both return -1.
int linkFailed();
int badReply();

} // namespace vk::control
