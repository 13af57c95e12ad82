/*
 * Compresses pieces of data into raw deflate bytes and adds up their figures. deflatePiece opens a
 * new zlib stream on each call, so pieces share no state and can be made in any order. sumPieces
 * needs them in the order they are laid end to end, because combining CRCs depends on it.
 */
#include "analysis/excel/deflate_piece.h"

#include <new>
#include <zlib.h>

namespace vk::analysis::excel {

namespace {

constexpr int kRawDeflateWindowBits = -15; // no zlib header: the zip entry carries its own CRC
constexpr int kMemoryLevel = 8;
// Room for the flush markers that zlib's bound leaves out.
constexpr std::size_t kFlushRoom = 64;

struct DeflateStream {
    z_stream s{};
    DeflateStream() {
        if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawDeflateWindowBits, kMemoryLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~DeflateStream() { deflateEnd(&s); }
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;
};

} // namespace

DeflatedPiece deflatePiece(std::string_view data, bool last) {
    DeflatedPiece piece;
    piece.size = data.size();
    piece.crc = static_cast<std::uint32_t>(
        crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), data.size()));
    DeflateStream z;
    z.s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.s.avail_in = static_cast<uInt>(data.size());
    piece.bytes.resize(deflateBound(&z.s, static_cast<uLong>(data.size())) + kFlushRoom);
    // A sync flush pads the output to a byte boundary so another piece can follow; Z_FINISH writes
    // the closing block, so only the final piece may use it.
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        // total_out keeps counting over the rounds, and the address is taken anew because a resize
        // may have moved the buffer.
        z.s.next_out = reinterpret_cast<Bytef*>(piece.bytes.data()) + z.s.total_out;
        z.s.avail_out = static_cast<uInt>(piece.bytes.size() - z.s.total_out);
        const int rc = deflate(&z.s, flush);
        if (rc == Z_STREAM_ERROR) throw std::bad_alloc();
        // With a sync flush, a completely filled buffer can mean that output is still pending, so
        // the loop ends only when room is left over.
        const bool done = last ? rc == Z_STREAM_END : (z.s.avail_in == 0 && z.s.avail_out != 0);
        if (done) break;
        piece.bytes.resize(piece.bytes.size() * 2);
    }
    piece.bytes.resize(z.s.total_out);
    return piece;
}

PiecesSum sumPieces(std::span<const DeflatedPiece> pieces) {
    PiecesSum sum;
    sum.crc = static_cast<std::uint32_t>(crc32_z(0, nullptr, 0));
    for (const DeflatedPiece& p : pieces) {
        // The combination needs the uncompressed length of the piece being appended, hence p.size
        // and not the length of its bytes.
        sum.crc = static_cast<std::uint32_t>(crc32_combine(sum.crc, p.crc, static_cast<z_off_t>(p.size)));
        sum.size += p.size;
        sum.compressed += p.bytes.size();
    }
    return sum;
}

} // namespace vk::analysis::excel
