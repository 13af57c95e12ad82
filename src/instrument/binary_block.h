#pragma once
// `dvDRL9676_Read_Binary_Data`: the bounded reader of one definite-length block
// ("#", one digit n, n digits of length L, L data bytes, two trailing bytes).
#include "platform/link/session.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vk::instrument {

// Reads one block into buffer from its start (the L data bytes and the two trailing bytes);
// count receives the bytes of that data read. Success is 0 or the count-reached warning.
// A missing or malformed header gives -1; a digit count of 0 means L = 0 (the two trailing bytes
// are still read). A block whose L + 2 bytes would not fit the buffer is refused with
// kErrorBlockTooLarge: nothing is written to the buffer, and its bytes are read and dropped so
// that the next command finds the link clean.
link::Status dvDRL9676_Read_Binary_Data(link::Session& session, std::span<std::uint8_t> buffer,
                                        std::size_t& count);

// Reads a block header ("#", the digit n, n length digits) at the session's current settings;
// the length L, or nullopt when the header is missing or malformed.
std::optional<std::size_t> readBlockLength(link::Session& session);

// Reads and drops up to count bytes (at the session's current settings); stops early when a
// read brings nothing more.
void dropInput(link::Session& session, std::size_t count);

} // namespace vk::instrument
