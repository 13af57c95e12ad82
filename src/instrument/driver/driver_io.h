#pragma once
// The small exchanges every SCPI driver is made of: a command written as it is, a query (written,
// a 1 ms wait, a reply read into a buffer of the given size), and the fixed waits on the program's
// clock.
#include "platform/link/session.h"

#include <string>
#include <string_view>

namespace vk::instrument {

inline constexpr int kQueryWaitMs = 1;

link::Status sendCommand(link::Session& session, std::string_view command);
// Writes the query, waits 1 ms and reads at most maxBytes into reply.
link::Status query(link::Session& session, std::string_view command, std::size_t maxBytes,
                   std::string& reply);
// Reads exactly count bytes (several reads if need be), appending them to data; a read that
// brings nothing before the time-out ends it with its status.
link::Status readExactly(link::Session& session, std::size_t count, std::string& data);
void waitMs(long ms);

} // namespace vk::instrument
