#pragma once
// Deflate in pieces: each piece of a file part is compressed on its own (so that pieces can be
// compressed side by side) and the pieces, laid end to end, make one deflate stream.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vk::analysis::excel {

struct DeflatedPiece {
    std::string bytes;      // raw deflate data; ends on a byte boundary without ending the stream unless last
    std::uint32_t crc = 0;  // CRC-32 of the uncompressed bytes
    std::uint64_t size = 0; // uncompressed bytes
};

// Compresses data at zlib's default level; last ends the stream. Throws std::bad_alloc when zlib
// has no memory.
DeflatedPiece deflatePiece(std::string_view data, bool last);

// The CRC-32 and size of the pieces laid end to end.
struct PiecesSum {
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    std::uint64_t compressed = 0;
};
PiecesSum sumPieces(std::span<const DeflatedPiece> pieces);

} // namespace vk::analysis::excel
