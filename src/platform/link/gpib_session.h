#pragma once
// GPIB sessions through linux-gpib, loaded at run time (libgpib.so.0). Without the library,
// opening a GPIB resource fails with kErrorGpibUnavailable ("GPIB is not available on this
// system").
#include "platform/link/session.h"

#include <memory>
#include <string>

namespace vk::link {

// True when the linux-gpib library could be loaded.
bool gpibAvailable();

Status openGpibSession(int board, int primaryAddress, int secondaryAddress, const std::string& resourceName,
                       std::unique_ptr<Session>& out);

} // namespace vk::link
