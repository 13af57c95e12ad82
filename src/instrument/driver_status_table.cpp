#include "instrument/driver_status_table.h"

#include "platform/message_numbers.h"

#include <array>

namespace vk::instrument::driver_status {

namespace {
// The program's own refusals (made before anything was sent, or of a PC file) leave the link as
// it was: each has its message and the session stays open.
constexpr std::array<StatusInfo, 16> kTable{{
    {kBadSecondArgument, "second argument invalid (a file name too long or malformed)",
     msg::CommandImpossible},
    {kBadThirdArgument, "third argument invalid", msg::CommandImpossible},
    {kBadFourthArgument, "fourth argument invalid", msg::CommandImpossible},
    {kFileOpenError, "a PC file cannot be opened or read", 23},
    {kFileWriteError, "a PC file cannot be written", 24},
    {kReplyNotUnderstood, "the instrument's reply cannot be interpreted", 25},
    {kCommandRefused, "the instrument's event status reports a command or execution error", 27},
    {kTraceNotListed, "the named trace is not in the instrument's list", kLostConnectionMessage},
    {kAcquisitionRunning, "the acquisition is running", kLostConnectionMessage},
    {kColourNeedsHpgl, "colour asked with a printer language other than HPGL", msg::CommandImpossible},
    {kChannelNotActive, "channel not active", 26},
    {kFileNotFound, "file not found on the instrument or the PC", 18},
    {kFileExists, "file exists and overwriting was not allowed", 28},
    {kNoChannelEnabled, "no channel enabled", 29},
    {kWrongFileKind, "file is not of the expected kind", msg::InvalidFormat},
    {kMemoryFull, "memory full on the instrument", 30},
}};
} // namespace

std::span<const StatusInfo> statusTable() {
    return kTable;
}

std::optional<int> ownMessage(link::Status status) {
    // A block refused for its size was read away: the link is clean, the command could not be done.
    if (status == link::kErrorBlockTooLarge) return msg::CommandImpossible;
    for (const auto& s : kTable)
        if (s.code == status && s.message != kLostConnectionMessage) return s.message;
    return std::nullopt;
}

} // namespace vk::instrument::driver_status
