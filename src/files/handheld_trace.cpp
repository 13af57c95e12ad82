// HandheldTraceFile of the Quillaven handhelds: little-endian, 36-byte header, 2500 32-bit words.
#include "files/current_family.h"
#include "files/current_family_common.h"
#include "files/error_numbers.h"
#include "platform/bytes/byte_reader.h"

namespace vk::files {

using bytes::ByteReader;
using bytes::Order;

namespace {
constexpr std::size_t kHandheldHeaderBytes = 36;
}

DecodeResult dvQuillaven_TransformData(std::span<const std::uint8_t> file) {
    ByteReader r(file);
    if (file.size() < kHandheldHeaderBytes) return DecodeResult::failure(err::InvalidFormat);

    current::ScaleFields f;
    f.variant = current::TimeBaseVariant::Handheld;
    f.timeBaseIndex = *r.u8At(4);
    f.factor = *r.f32At(6, Order::Little);
    f.storedOffset = *r.f64At(14, Order::Little);
    f.positionUnits = 24;
    f.rangeIndex = *r.u8At(24);
    f.coupling = *r.u8At(26);
    f.bandwidthLimit = *r.u8At(28);
    f.unit = current::fieldText(file.subspan(32, 4), kUnitMaxChars);
    f.pointCount = (file.size() - kHandheldHeaderBytes) / 4;

    return current::decodeWords32(f, file, kHandheldHeaderBytes, Order::Little);
}

} // namespace vk::files
