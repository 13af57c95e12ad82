#pragma once
// Status values of the instrument link, in the style the drivers rely on: 0 success, positive
// warnings (the read ended for a reason other than the end indicator), negative errors.
// The error values lie in 0xBFFE00xx, apart from the instrument drivers' own codes (0xBFFC0xxx),
// so a caller can tell a link error from a driver error.
#include <cstdint>
#include <string>

namespace vk::link {

using Status = std::int32_t;

namespace detail {
constexpr Status fromBits(std::uint32_t bits) {
    return static_cast<Status>(bits);
}
} // namespace detail

inline constexpr Status kSuccess = 0;
// The read ended on the termination character (termination character enabled).
inline constexpr Status kSuccessTermChar = 0x3FFE0005;
// The read ended because it filled its count.
inline constexpr Status kSuccessMaxCount = 0x3FFE0006;

// The one time-out code: the operation did not complete within the session's time-out.
inline constexpr Status kErrorTimeout = detail::fromBits(0xBFFE0015u);
inline constexpr Status kErrorInvalidSession = detail::fromBits(0xBFFE000Eu);   // closed or never opened
inline constexpr Status kErrorInvalidResource = detail::fromBits(0xBFFE000Fu);  // malformed resource string
inline constexpr Status kErrorResourceNotFound = detail::fromBits(0xBFFE0011u); // no such device or host
inline constexpr Status kErrorNotSupported =
    detail::fromBits(0xBFFE001Du); // attribute not for this interface
inline constexpr Status kErrorInvalidValue = detail::fromBits(0xBFFE001Cu); // attribute value out of range
inline constexpr Status kErrorIo = detail::fromBits(0xBFFE003Eu);           // the device reported an error
inline constexpr Status kErrorConnectionLost = detail::fromBits(0xBFFE00A6u);
inline constexpr Status kErrorGpibUnavailable = detail::fromBits(0xBFFE0101u);
inline constexpr Status kErrorBlockTooLarge = detail::fromBits(0xBFFE0102u); // a block larger than its buffer
inline constexpr Status kErrorResourceBusy = detail::fromBits(0xBFFE0103u);  // held by another session
inline constexpr Status kErrorSystem = detail::fromBits(0xBFFE0000u);        // anything else

inline constexpr bool succeeded(Status s) {
    return s >= 0;
}

// Whether a read brought a whole reply: it ended on the end indicator (status 0). A read that
// filled its count (or timed out) brought only part of one, whatever the link.
inline constexpr bool wholeReply(Status s) {
    return s == kSuccess;
}

// A short English description of a status (for logs and clear messages).
std::string statusDescription(Status s);

} // namespace vk::link
