// MultiChannelTraceFile of the KT2xxx line: little-endian, a 130-byte file header, then one
// 400064-byte record per channel present, in channel order.
#include "files/current_family.h"
#include "files/current_family_common.h"
#include "files/error_numbers.h"
#include "platform/bytes/byte_reader.h"

#include <fmt/format.h>
#include <utility>

namespace vk::files {

using bytes::ByteReader;
using bytes::Order;

namespace {
constexpr int kChannels = 4;
constexpr std::size_t kCommentAt = 62;
constexpr std::size_t kCommentBytes = 64;
constexpr std::size_t kMaskAt = 128;
constexpr std::size_t kSamplesAt = 64;

// The ordinal of the record to decode, or an error number.
struct Pick {
    int ordinal = 0;
    int error = 0;
};

Pick pickRecord(unsigned mask, int memo, const ChannelChooser& chooseChannel) {
    std::vector<ChannelChoiceItem> items;
    for (int k = 0; k < kChannels; ++k)
        if (mask & (1u << k)) items.push_back({fmt::format("CH{}", k + 1), static_cast<int>(items.size())});
    if (items.empty()) return {0, err::EmptyFile};

    if (memo != 0) {
        const int wanted = memo - 1;
        // A file that does not hold the channel it was fetched for is not shown as another one.
        if (wanted < 0 || wanted >= kChannels || !(mask & (1u << wanted))) return {0, err::InvalidFormat};
        int ordinal = 0;
        for (int k = 0; k < wanted; ++k)
            if (mask & (1u << k)) ++ordinal;
        return {ordinal, 0};
    }
    if (items.size() == 1 || !chooseChannel) return {0, 0};
    const int chosen = chooseChannel(items);
    if (chosen < 0 || chosen >= static_cast<int>(items.size())) return {0, err::InvalidFormat};
    return {chosen, 0};
}
} // namespace

DecodeResult dvKT2xxx_TransformData(std::span<const std::uint8_t> file, int& memoChannel,
                                    const ChannelChooser& chooseChannel) {
    const int memo = std::exchange(memoChannel, 0);
    ByteReader r(file);
    const auto mask = r.u16At(kMaskAt, Order::Little);
    if (!mask || file.size() < kMultiHeaderBytes) return DecodeResult::failure(err::InvalidFormat);

    const Pick pick = pickRecord(*mask & 0x0Fu, memo, chooseChannel);
    if (pick.error) return DecodeResult::failure(pick.error);

    const std::size_t at = kMultiHeaderBytes + kMultiRecordBytes * static_cast<std::size_t>(pick.ordinal);
    if (file.size() < at + kMultiRecordBytes) return DecodeResult::failure(err::InvalidFormat);
    const auto record = file.subspan(at, kMultiRecordBytes);
    ByteReader rec(record);

    current::ScaleFields f;
    f.variant = current::TimeBaseVariant::MultiChannel;
    f.timeBaseIndex = *rec.u8At(2);
    f.factor = *rec.f32At(4, Order::Little);
    f.storedOffset = *rec.f64At(12, Order::Little);
    f.positionUnits = 125;
    f.rangeIndex = *rec.u8At(20);
    f.coupling = *rec.i16At(22, Order::Little);
    f.bandwidthLimit = *rec.i16At(24, Order::Little);
    f.unit = current::fieldText(record.subspan(28, 36), kUnitMaxChars);
    f.pointCount = kMultiRecordPoints;

    auto result = current::decodeWords32(f, record, kSamplesAt, Order::Little);
    if (!result.ok()) return result;
    auto& d = result.trace.descriptor;
    if (file[kCommentAt] != '.')
        d.comment = current::fieldText(file.subspan(kCommentAt, kCommentBytes), kCommentMaxChars);
    d.channel = pick.ordinal;
    return result;
}

} // namespace vk::files
