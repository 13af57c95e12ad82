#pragma once
// Sending a query so that only its own reply can answer it.
#include "platform/link/session.h"

#include <string_view>

namespace vk::instrument {

// Drops whatever input is waiting (a reply that came after its read had given up) and writes
// command. The write's status.
link::Status sendQuery(link::Session& session, std::string_view command);

} // namespace vk::instrument
