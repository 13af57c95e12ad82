#pragma once
// Which channels a current-family instrument displays (the channel list of the import dialog's
// front-panel source).
#include "platform/link/session.h"

#include <string>

namespace vk::control {

// answer receives ",INT1" … for each displayed channel (after an empty start); 0, or the first
// negative status of a write or read.
link::Status displayedChannels(link::Session& session, std::string& answer);

} // namespace vk::control
