#pragma once
// The small exchanges every SCPI driver is made of: a command written as it is, a query (written,
// a 1 ms wait, a reply read into a buffer of the given size), and the fixed waits on the program's
// clock.
#include "platform/link/session.h"

#include <array>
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

// Sends `before`, entry `index` of the table and a line feed; badIndex (nothing sent) for an
// index outside the table.
template <std::size_t N>
link::Status sendTableEntry(link::Session& session, const std::array<std::string_view, N>& table, long index,
                            std::string_view before, link::Status badIndex) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) return badIndex;
    std::string command(before);
    command += table[static_cast<std::size_t>(index)];
    command += '\n';
    return sendCommand(session, command);
}

} // namespace vk::instrument
