#include "instrument/binary_block.h"

#include "instrument/instrument_globals.h"

#include <array>
#include <charconv>

namespace vk::instrument {

namespace {
constexpr int kHeaderTimeoutMs = 8000;
constexpr int kNormalTimeoutMs = 2000;

// Serial and USB links get 60 s for blocks up to 600,000 bytes and proportionally more above.
int dataTimeoutMs(std::size_t length) {
    const int id = instrumentGlobals().IdRessource;
    if (id != kInterfaceRs232 && id != kInterfaceUsb) return kHeaderTimeoutMs;
    if (length <= 600000) return 60000;
    return static_cast<int>(length * 60000 / 600000);
}

void restoreNormalReading(link::Session& session) {
    session.setTimeout(kNormalTimeoutMs);
    session.setSuppressEnd(false);
    session.setSerialEndIn(link::SerialEndIn::TermChar);
}
} // namespace

link::Status dvDRL9676_Read_Binary_Data(link::Session& session, std::span<std::uint8_t> buffer,
                                        std::size_t& count) {
    count = 0;
    session.setTimeout(kHeaderTimeoutMs);
    std::array<std::uint8_t, 9> head{};
    std::size_t received = 0;
    session.read(std::span(head.data(), 2), received);
    if (received < 2 || head[0] != '#' || head[1] < '1' || head[1] > '9') return -1;
    const std::size_t digits = head[1] - '0';
    session.read(std::span(head.data(), digits), received);
    std::size_t length = 0;
    const auto* first = reinterpret_cast<const char*>(head.data());
    const auto [end, ec] = std::from_chars(first, first + received, length);
    if (received == 0 || ec != std::errc() || end != first + received) return -1;
    if (length > buffer.size() || buffer.size() - length < 2) {
        session.flush(link::kFlushAllInput);
        restoreNormalReading(session);
        return link::kErrorBlockTooLarge;
    }
    session.setSuppressEnd(true);
    session.setTimeout(dataTimeoutMs(length));
    session.setSerialEndIn(link::SerialEndIn::None);
    const link::Status s = session.read(buffer.first(length + 2), count);
    restoreNormalReading(session);
    return s;
}

} // namespace vk::instrument
