/*
 * Reads a zip archive held in memory, hands out single parts, and writes the archive again with
 * chosen parts replaced by pieces already compressed. parse walks the central directory and checks
 * that every record and data range lies within the bytes; part and writeTo rely on the offsets it
 * stores and do not check them again. writeTo keeps the order of the entries, counts the bytes
 * written to learn where each one starts, and gathers the central records on the way, to put them
 * and the end record last. Sizes and offsets are limited to 32 bits in both directions.
 */
#include "analysis/excel/zip_repack.h"

#include "platform/bytes/byte_reader.h"

#include <limits>
#include <zlib.h>

namespace vk::analysis::excel {

namespace {

using bytes::Order;

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kMaxCommentSize = 0xFFFF;
constexpr std::uint16_t kDataDescriptorFlag = 0x0008;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// Offsets within a central directory record.
constexpr std::size_t kCentralFlags = 8, kCentralMethod = 10, kCentralCrc = 16, kCentralCompressed = 20,
                      kCentralSize = 24, kCentralNameLength = 28, kCentralExtraLength = 30,
                      kCentralCommentLength = 32, kCentralLocalOffset = 42;
// Offsets within a local header.
constexpr std::size_t kLocalNameLength = 26, kLocalExtraLength = 28;
// The fields a local header shares with its central record: version needed to the sizes.
constexpr std::size_t kCentralSharedStart = 6, kLocalSharedStart = 4, kSharedLength = 22;
// The largest value a 32-bit field holds, and also the marker zip uses for a value moved to a
// Zip64 field.
constexpr std::size_t kLimit32 = std::numeric_limits<std::uint32_t>::max();

// Overwrites bytes that must already exist, low byte first as zip requires: 8 becomes 08 00.
void put16(std::string& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<char>(v & 0xFFU);
    out[at + 1] = static_cast<char>(v >> 8U);
}

void put32(std::string& out, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((v >> (8U * i)) & 0xFFU);
}

// The offset moves on only after a complete write, so it remains the position in the file.
bool writeAll(std::FILE* out, std::string_view data, std::uint64_t& offset) {
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), out) != data.size()) return false;
    offset += data.size();
    return true;
}

std::optional<std::string> inflateRaw(std::string_view data, std::size_t size) {
    std::string out(size, '\0');
    z_stream s{};
    // Negative window bits select raw deflate data, without the zlib header and checksum that zip
    // entries do not have.
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return std::nullopt;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&s, Z_FINISH);
    // The buffer has exactly the size the directory states, and one call must finish the stream
    // and fill it. Data that is cut short, or longer or shorter than stated, gives no result.
    const bool whole = rc == Z_STREAM_END && s.total_out == size;
    inflateEnd(&s);
    if (!whole) return std::nullopt;
    return out;
}

} // namespace

std::optional<ZipArchive> ZipArchive::parse(std::string archive) {
    ZipArchive zip;
    // The bytes are moved in before the reader is set on them. Entries keep offsets, not pointers,
    // so they stay valid when the archive object itself is moved.
    zip.bytes_ = std::move(archive);
    const bytes::ByteReader r(zip.bytes_.data(), zip.bytes_.size());
    if (r.size() < kEndRecordSize) return std::nullopt;
    // The end record, behind a comment of up to 64 KiB.
    std::optional<std::size_t> end;
    // Goes backwards from the last place an end record fits, so an archive without a comment
    // matches at once. The size test in the condition keeps the subtraction from wrapping.
    for (std::size_t back = 0; back <= kMaxCommentSize && back + kEndRecordSize <= r.size() && !end; ++back) {
        const std::size_t at = r.size() - kEndRecordSize - back;
        if (r.u32At(at, Order::Little) == kEndSignature) end = at;
    }
    if (!end) return std::nullopt;
    // Within the end record, offset 10 holds the number of entries and offset 16 the start of the
    // central directory.
    const auto count = r.u16At(*end + 10, Order::Little);
    const auto directory = r.u32At(*end + 16, Order::Little);
    if (!count || !directory) return std::nullopt;
    std::size_t at = *directory;
    for (std::uint16_t i = 0; i < *count; ++i) {
        // A read past the end yields no value, which also differs from the signature, so a
        // truncated directory stops here.
        if (r.u32At(at, Order::Little) != kCentralSignature) return std::nullopt;
        const auto flags = r.u16At(at + kCentralFlags, Order::Little);
        const auto method = r.u16At(at + kCentralMethod, Order::Little);
        const auto compressed = r.u32At(at + kCentralCompressed, Order::Little);
        const auto size = r.u32At(at + kCentralSize, Order::Little);
        const auto nameLength = r.u16At(at + kCentralNameLength, Order::Little);
        const auto extraLength = r.u16At(at + kCentralExtraLength, Order::Little);
        const auto commentLength = r.u16At(at + kCentralCommentLength, Order::Little);
        const auto local = r.u32At(at + kCentralLocalOffset, Order::Little);
        if (!flags || !method || !compressed || !size || !nameLength || !extraLength || !commentLength ||
            !local)
            return std::nullopt;
        // With the descriptor flag the sizes follow the data instead of standing in the local
        // header. That form is refused, as are Zip64 entries.
        if ((*flags & kDataDescriptorFlag) != 0 || *compressed == kLimit32 || *size == kLimit32 ||
            *local == kLimit32)
            return std::nullopt;
        Entry e;
        e.central = at;
        // The fixed 46 bytes plus three variable fields: a name of 24 characters with no extra
        // field or comment makes 70.
        e.centralLength = kCentralHeaderSize + *nameLength + *extraLength + *commentLength;
        const auto name = r.bytesAt(at + kCentralHeaderSize, *nameLength);
        if (!name || !r.bytesAt(at, e.centralLength)) return std::nullopt;
        e.name.assign(reinterpret_cast<const char*>(name->data()), name->size());
        e.local = *local;
        e.method = *method;
        e.compressed = *compressed;
        e.size = *size;
        // The local header has its own extra field, whose length may differ from the central
        // record's, so the start of the data is computed from the local lengths.
        const auto localName = r.u16At(e.local + kLocalNameLength, Order::Little);
        const auto localExtra = r.u16At(e.local + kLocalExtraLength, Order::Little);
        if (r.u32At(e.local, Order::Little) != kLocalSignature || !localName || !localExtra)
            return std::nullopt;
        e.dataStart = e.local + kLocalHeaderSize + *localName + *localExtra;
        if (!r.bytesAt(e.dataStart, e.compressed)) return std::nullopt;
        zip.entries_.push_back(std::move(e));
        // Taken from the stored entry because e has been moved from.
        at += zip.entries_.back().centralLength;
    }
    return zip;
}

// The first entry of that name decides. An absent name, an unsupported method and damaged data all
// give the same empty result.
std::optional<std::string> ZipArchive::part(const std::string& name) const {
    for (const Entry& e : entries_) {
        if (e.name != name) continue;
        const std::string_view data(bytes_.data() + e.dataStart, e.compressed);
        if (e.method == kStored)
            return e.compressed == e.size ? std::optional<std::string>(data) : std::nullopt;
        if (e.method == kDeflated) return inflateRaw(data, e.size);
        return std::nullopt;
    }
    return std::nullopt;
}

// Names in replaced that the archive does not hold are ignored. The pieces of a part have to be in
// order and complete, since they are joined as they stand into one deflate stream.
std::string ZipArchive::writeTo(std::FILE* out,
                                const std::map<std::string, std::vector<DeflatedPiece>>& replaced) const {
    std::uint64_t offset = 0;
    std::string directory;
    for (const Entry& e : entries_) {
        // Checked before the offset is narrowed to 32 bits for the central record.
        if (offset > kLimit32) return std::string(kWorkbookTooLarge);
        std::string central = bytes_.substr(e.central, e.centralLength);
        // Copied entries need a new offset too, because a replaced part before them changes their
        // position.
        put32(central, kCentralLocalOffset, static_cast<std::uint32_t>(offset));
        const auto piecesOf = replaced.find(e.name);
        if (piecesOf == replaced.end()) {
            // Copied as it stands: local header, name, extra field and data.
            if (!writeAll(out, std::string_view(bytes_).substr(e.local, e.dataStart + e.compressed - e.local),
                          offset))
                return std::string(kWorkbookNotWritten);
        } else {
            // The local header precedes the data and carries checksum and sizes, so the totals are
            // needed before the first piece is written.
            const PiecesSum sum = sumPieces(piecesOf->second);
            if (sum.size > kLimit32 || sum.compressed > kLimit32) return std::string(kWorkbookTooLarge);
            // The central record keeps its fields, without extra field or comment; the local
            // header repeats them.
            central.resize(kCentralHeaderSize + e.name.size());
            put16(central, kCentralFlags, 0);
            put16(central, kCentralMethod, kDeflated);
            put32(central, kCentralCrc, sum.crc);
            put32(central, kCentralCompressed, static_cast<std::uint32_t>(sum.compressed));
            put32(central, kCentralSize, static_cast<std::uint32_t>(sum.size));
            put16(central, kCentralExtraLength, 0);
            put16(central, kCentralCommentLength, 0);
            std::string local(kLocalHeaderSize, '\0');
            put32(local, 0, kLocalSignature);
            // Copies 22 bytes, from offset 6 of the central record to offset 4 of the local
            // header: version, flags, method, time, date, checksum and both sizes. It has to
            // follow the changes to the central record, or the header would describe the old data.
            local.replace(kLocalSharedStart, kSharedLength, central, kCentralSharedStart, kSharedLength);
            put16(local, kLocalNameLength, static_cast<std::uint16_t>(e.name.size()));
            put16(local, kLocalExtraLength, 0);
            local += e.name;
            if (!writeAll(out, local, offset)) return std::string(kWorkbookNotWritten);
            for (const DeflatedPiece& p : piecesOf->second)
                if (!writeAll(out, p.bytes, offset)) return std::string(kWorkbookNotWritten);
        }
        directory += central;
    }
    // The offset is now the start of the central directory, which the end record stores in 32
    // bits.
    if (offset > kLimit32) return std::string(kWorkbookTooLarge);
    std::string end(kEndRecordSize, '\0');
    put32(end, 0, kEndSignature);
    // The count fits 16 bits because parse read it from such a field. It is stored twice, for this
    // disk and for the whole archive; the disk numbers and the comment length stay zero.
    put16(end, 8, static_cast<std::uint16_t>(entries_.size()));
    put16(end, 10, static_cast<std::uint16_t>(entries_.size()));
    put32(end, 12, static_cast<std::uint32_t>(directory.size()));
    // Has to be stored before the directory is written, since that write moves the offset on.
    put32(end, 16, static_cast<std::uint32_t>(offset));
    if (!writeAll(out, directory, offset) || !writeAll(out, end, offset))
        return std::string(kWorkbookNotWritten);
    // The stream is neither flushed nor closed here, so errors in buffered data show up when the
    // caller closes it.
    return {};
}

} // namespace vk::analysis::excel
