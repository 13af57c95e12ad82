#pragma once
// `dvDRL9676_Read_Binary_Data`: the bounded reader of one definite-length block
// ("#", one digit n, n digits of length L, L data bytes, two trailing bytes).
#include "platform/link/session.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vk::instrument {

// Reads one block into buffer from its start (the L data bytes and the two trailing bytes);
// count receives the bytes of that data read. Success is 0 or the count-reached warning.
// A missing or malformed header gives -1. A block whose L + 2 bytes would not fit the buffer
// is refused with kErrorBlockTooLarge: nothing is written to the buffer and the input is flushed.
link::Status dvDRL9676_Read_Binary_Data(link::Session& session, std::span<std::uint8_t> buffer,
                                        std::size_t& count);

} // namespace vk::instrument
