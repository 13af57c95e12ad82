// `dvKT6333_Read_Binary_Data`: one definite-length block, read whole.
#include "instrument/driver/block_header.h"
#include "instrument/driver/driver_io.h"
#include "instrument/driver_status.h"
#include "instrument/kt6333/dvkt6333.h"
#include "instrument/kt6333/kt6333_tables.h"

namespace vk::instrument {

namespace {
constexpr std::size_t kSerialHeadBytes = 11;
constexpr std::size_t kOneReadLimit = 65536;
constexpr std::size_t kPieceBytes = 60000;
} // namespace

namespace {

// Does the reading and checking only; on an error it may leave a partial block behind, which the
// caller clears.
link::Status readBlock(link::Session& session, std::string& block) {
    if (session.interfaceType() != link::InterfaceType::Serial) {
        const link::Status s = session.read(block, kt6333::kWorkBufferBytes);
        if (s < 0) return s;
        const auto header = parseBlockHeader(block);
        // The trailing bytes are not demanded here: header and data are enough for a block taken
        // in one read.
        if (!header || block.size() < header->headerBytes() + header->length)
            return driver_status::kReplyNotUnderstood;
        return s;
    }
    // Eleven bytes cover the longest header, '#', one digit and nine length digits, so the header
    // can be parsed from this part alone.
    link::Status s = readExactly(session, kSerialHeadBytes, block);
    if (s < 0) return s;
    const auto header = parseBlockHeader(block);
    if (!header) return driver_status::kReplyNotUnderstood;
    const std::size_t total = header->headerBytes() + header->length + kt6333::kTrailingBytes;
    if (total > kt6333::kWorkBufferBytes) return link::kErrorBlockTooLarge;
    // A short block may already be complete: "#13" with 3 data bytes totals 3 + 3 + 2 = 8, and the
    // 11 bytes read are cut to 8.
    if (total <= block.size()) {
        block.resize(total);
        return s;
    }
    // Up to 65536 data bytes the rest comes in one read, above that in pieces. For 150000 data
    // bytes the total is 8 + 150000 + 2 = 150010; with 11 in hand, the reads are 60000, 60000 and
    // 29999.
    const std::size_t piece = header->length <= kOneReadLimit ? total : kPieceBytes;
    while (block.size() < total) {
        s = readExactly(session, std::min(piece, total - block.size()), block);
        if (s < 0) return s;
    }
    return s;
}

} // namespace

link::Status dvKT6333_Read_Binary_Data(link::Session& session, std::string& block) {
    block.clear();
    const link::Status s = readBlock(session, block);
    if (s >= 0) return s;
    // Nothing of a refused or incomplete block is kept, and its rest is read away.
    block.clear();
    session.drainAndFlush();
    return s;
}

} // namespace vk::instrument
