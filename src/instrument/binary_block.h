#pragma once
// `dvDRL9676_Read_Binary_Data`: the bounded reader of one definite-length block
// ("#", one digit n, n digits of length L, L data bytes, two trailing bytes).
#include "platform/link/session.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace vk::instrument {

// Reads one block into buffer from its start (the L data bytes and the two trailing bytes);
// count receives the bytes of that data read. Success is 0 or the count-reached warning.
// A missing or malformed header gives -1; a digit count of 0 means L = 0 (the two trailing bytes
// are still read). A block whose L + 2 bytes would not fit the buffer is refused with
// kErrorBlockTooLarge: nothing is written to the buffer. After any failure (a missing header, a
// refused or short block) the link is drained (`Session::drainAndFlush`) so that the next command
// finds it clean.
link::Status dvDRL9676_Read_Binary_Data(link::Session& session, std::span<std::uint8_t> buffer,
                                        std::size_t& count);

// Receives the data of a streamed block piece by piece; false stops the read.
using BlockSink = std::function<bool(std::span<const std::uint8_t> piece)>;

// The same block read with the same time-out rules, its data handed to sink in pieces of at most
// chunk bytes instead of being held whole (the two trailing bytes are read, not handed on);
// length receives L. 0 only when the whole block arrived. A missing or malformed header gives -1;
// L above maxLength gives kErrorBlockTooLarge (the block is read away, nothing handed on); a block
// that ends early gives the read's failure status (the time-out when the read itself succeeded);
// a sink that refuses a piece gives kErrorIo. After any failure the link is drained.
link::Status readBlockStreamed(link::Session& session, std::size_t maxLength, const BlockSink& sink,
                               std::size_t& length, std::size_t chunk = 1048576);

// Reads a block header ("#", the digit n, n length digits) at the session's current settings;
// the length L, or nullopt when the header is missing or malformed.
std::optional<std::size_t> readBlockLength(link::Session& session);

// Reads and drops up to count bytes (at the session's current settings); stops early when a
// read brings nothing more.
void dropInput(link::Session& session, std::size_t count);

} // namespace vk::instrument
