// Live frames: HTTP frames of every header layout, UDP traces and position replies, combined
// bodies and block headers, from arbitrary bytes.
#include "instrument/live/live_frame.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

using namespace vk::instrument::live;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The layout and the flags share this byte and so are not independent: 0x18 sets both model805
    // and little and gives layout 24 % 5 = 4.
    const std::uint8_t selector = data[0];
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    const bool model805 = selector & 0x08;
    const bool little = selector & 0x10;
    const auto layout = HttpLayout(selector % 5);
    if (const auto lengths = scanHttpLengths(bytes, layout, model805)) (void)lengths->expected;
    (void)parseHttpFrame(bytes, layout, model805, little);
    (void)parseUdpTraces(bytes, selector & 0x20, little, (selector & 0x40) ? 2500 : 500);
    (void)parsePositionReply(bytes, selector & 0x20);
    (void)parseAccumulation(bytes);
    (void)blockLength(bytes.first(std::min<std::size_t>(bytes.size(), 7)));
    // The fourth entry is fixed, so at least one flag is set even when the selector's low three
    // bits are 0.
    const std::array<bool, 4> on{bool(selector & 1), bool(selector & 2), bool(selector & 4), true};
    const auto plan = planCombined(bytes.size(), model805, on);
    (void)decodeCombined(bytes, plan, model805, little);
    return 0;
}
