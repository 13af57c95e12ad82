#include "instrument/binary_block.h"

#include "instrument/instrument_globals.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <vector>

namespace vk::instrument {

namespace {
constexpr int kHeaderTimeoutMs = 8000;
constexpr int kNormalTimeoutMs = 2000;
constexpr std::size_t kSerialBaseBlock = 600000;
constexpr std::int64_t kSerialBaseTimeoutMs = 60000;

// Serial and USB links get 60 s for blocks up to 600,000 bytes and proportionally more above
// (computed in 64 bits; capped at the largest time-out a session takes).
int dataTimeoutMs(std::size_t length) {
    const int id = instrumentGlobals().IdRessource;
    if (id != kInterfaceRs232 && id != kInterfaceUsb) return kHeaderTimeoutMs;
    if (length <= kSerialBaseBlock) return static_cast<int>(kSerialBaseTimeoutMs);
    const std::int64_t ms = static_cast<std::int64_t>(length) * kSerialBaseTimeoutMs /
                            static_cast<std::int64_t>(kSerialBaseBlock);
    return static_cast<int>(std::min<std::int64_t>(ms, std::numeric_limits<int>::max()));
}

void restoreNormalReading(link::Session& session) {
    session.setTimeout(kNormalTimeoutMs);
    session.setSuppressEnd(false);
    session.setSerialEndIn(link::SerialEndIn::TermChar);
}
} // namespace

std::optional<std::size_t> readBlockLength(link::Session& session) {
    std::array<std::uint8_t, 9> head{};
    std::size_t received = 0;
    session.read(std::span(head.data(), 2), received);
    if (received < 2 || head[0] != '#' || head[1] < '0' || head[1] > '9') return std::nullopt;
    const std::size_t digits = head[1] - '0';
    if (digits == 0) return 0;
    session.read(std::span(head.data(), digits), received);
    std::size_t length = 0;
    const auto* first = reinterpret_cast<const char*>(head.data());
    const auto [end, ec] = std::from_chars(first, first + received, length);
    if (received != digits || ec != std::errc() || end != first + received) return std::nullopt;
    return length;
}

void dropInput(link::Session& session, std::size_t count) {
    std::vector<std::uint8_t> scratch(std::min<std::size_t>(count, 65536));
    while (count > 0) {
        std::size_t got = 0;
        const std::size_t chunk = std::min(count, scratch.size());
        session.read(std::span(scratch.data(), chunk), got);
        if (got == 0) break;
        count -= got;
    }
}

namespace {

// Reads the header and sets the session up for the data. The length L, or the status that ends
// the read (-1 for a missing or malformed header, kErrorBlockTooLarge when L and the two trailing
// bytes exceed capacity: the block is then read away); on failure the normal reading rules are
// back.
std::optional<std::size_t> startBlock(link::Session& session, std::size_t capacity, link::Status& failure) {
    session.setTimeout(kHeaderTimeoutMs);
    const auto header = readBlockLength(session);
    if (!header) {
        // Whatever came in place of the header is not the next reply's start.
        session.drainAndFlush();
        restoreNormalReading(session);
        failure = -1;
        return std::nullopt;
    }
    const std::size_t length = *header;
    session.setSuppressEnd(true);
    session.setTimeout(dataTimeoutMs(length));
    session.setSerialEndIn(link::SerialEndIn::None);
    if (length > capacity || capacity - length < 2) {
        // Read the refused block away, whatever length it announced: the drain ends when the line
        // goes quiet.
        session.drainAndFlush();
        restoreNormalReading(session);
        failure = link::kErrorBlockTooLarge;
        return std::nullopt;
    }
    return length;
}

} // namespace

link::Status dvDRL9676_Read_Binary_Data(link::Session& session, std::span<std::uint8_t> buffer,
                                        std::size_t& count) {
    count = 0;
    link::Status failure = 0;
    const auto length = startBlock(session, buffer.size(), failure);
    if (!length) return failure;
    const link::Status s = session.read(buffer.first(*length + 2), count);
    if (s < 0) session.drainAndFlush(); // a block cut short: its rest may still be arriving
    restoreNormalReading(session);
    return s;
}

link::Status readBlockStreamed(link::Session& session, std::size_t maxLength, const BlockSink& sink,
                               std::size_t& length, std::size_t chunk) {
    length = 0;
    link::Status failure = 0;
    constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
    const std::size_t capacity = maxLength > kMost - 2 ? kMost : maxLength + 2;
    const auto header = startBlock(session, capacity, failure);
    if (!header) return failure;
    length = *header;
    std::vector<std::uint8_t> piece(std::max<std::size_t>(1, std::min(chunk, length + 2)));
    std::size_t left = length + 2; // the data and the two trailing bytes
    std::size_t data = length;
    link::Status status = link::kSuccess;
    while (left > 0) {
        std::size_t got = 0;
        const std::size_t want = std::min(left, piece.size());
        const link::Status s = session.read(std::span(piece.data(), want), got);
        const std::size_t kept = std::min(got, data);
        if (kept > 0 && status == link::kSuccess &&
            !sink(std::span<const std::uint8_t>(piece.data(), kept))) {
            status = link::kErrorIo;
        }
        data -= kept;
        left -= got;
        if (got < want) {
            if (status == link::kSuccess) status = s < 0 ? s : link::kErrorTimeout;
            break;
        }
    }
    if (status != link::kSuccess) session.drainAndFlush();
    restoreNormalReading(session);
    return status;
}

} // namespace vk::instrument
