#pragma once
// The status check of the SCPI families: "*ESR?", its reply read as one number. An execution or
// command error (bit 4 or 5) gives kCommandRefused, a reply that is not a number
// kReplyNotUnderstood, anything else the read's status.
#include "platform/link/session.h"

namespace vk::instrument {

link::Status eventStatusCheck(link::Session& session);

} // namespace vk::instrument
