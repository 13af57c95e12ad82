#pragma once
// Every driver status code with its meaning and the numbered error message that `PopupErreur`
// shows for it. Codes without a message of their own fall under the lost-connection message,
// which also closes the session. The program's own refusals (parameters refused before anything
// was sent, PC files that cannot be used, a block refused for its size) all have a message.
#include "instrument/driver_status.h"

#include <optional>
#include <span>
#include <string_view>

namespace vk::instrument::driver_status {

// The lost-connection (time-out) message, shown for every status without a message of its own.
inline constexpr int kLostConnectionMessage = 20;

struct StatusInfo {
    link::Status code;
    std::string_view meaning;
    int message; // kLostConnectionMessage when the code has no message of its own
};

std::span<const StatusInfo> statusTable();

// The message of a status that has one of its own (the driver codes above with a message, and
// the link's kErrorBlockTooLarge); nullopt for any other status.
std::optional<int> ownMessage(link::Status status);

} // namespace vk::instrument::driver_status
