#pragma once
// The instrument drivers' own status codes (0xBFFC0xxx), shared by every family's driver. They are
// negative as signed 32-bit values; `PopupErreur` maps each to its numbered message.
#include "platform/link/status.h"

namespace vk::instrument::driver_status {

namespace detail {
constexpr link::Status code(std::uint32_t bits) {
    return static_cast<link::Status>(bits);
}
} // namespace detail

// Parameter errors (second, third, fourth argument invalid).
inline constexpr link::Status kBadSecondArgument = detail::code(0xBFFC0002u); // file name too long or malformed
inline constexpr link::Status kBadThirdArgument = detail::code(0xBFFC0003u);
inline constexpr link::Status kBadFourthArgument = detail::code(0xBFFC0004u);
// Driver-detected errors.
inline constexpr link::Status kFileOpenError = detail::code(0xBFFC0800u);       // a PC file cannot be opened or read
inline constexpr link::Status kFileWriteError = detail::code(0xBFFC0801u);      // a PC file cannot be written
inline constexpr link::Status kReplyNotUnderstood = detail::code(0xBFFC0803u);  // reply cannot be interpreted
inline constexpr link::Status kCommandRefused = detail::code(0xBFFC0900u);      // event status: command/execution error
inline constexpr link::Status kTraceNotListed = detail::code(0xBFFC0901u);      // named trace not in the catalogue
inline constexpr link::Status kAcquisitionRunning = detail::code(0xBFFC0904u);  // acquisition is running
inline constexpr link::Status kColourNeedsHpgl = detail::code(0xBFFC0906u);     // colour with a language other than HPGL
inline constexpr link::Status kChannelNotActive = detail::code(0xBFFC090Cu);
inline constexpr link::Status kFileNotFound = detail::code(0xBFFC090Du);        // on the instrument or the PC
inline constexpr link::Status kFileExists = detail::code(0xBFFC090Eu);          // overwriting not allowed
inline constexpr link::Status kNoChannelEnabled = detail::code(0xBFFC090Fu);
inline constexpr link::Status kWrongFileKind = detail::code(0xBFFC0910u);       // no block header, wrong signature
inline constexpr link::Status kMemoryFull = detail::code(0xBFFC0911u);

} // namespace vk::instrument::driver_status
