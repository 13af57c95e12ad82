// ScpiTraceFile of the DRL models: big-endian, 34-byte header, then 32-bit words with 20-bit codes
// or, in a file of exactly 100034 bytes, 16-bit words with 12-bit codes.
#include "files/current_family.h"
#include "files/current_family_common.h"
#include "files/error_numbers.h"
#include "platform/bytes/byte_reader.h"

namespace vk::files {

using bytes::ByteReader;
using bytes::Order;

DecodeResult dvDRL9676_TransformData(std::span<const std::uint8_t> file) {
    ByteReader r(file);
    if (file.size() < kScpiHeaderBytes) return DecodeResult::failure(err::InvalidFormat);
    const bool words16 = file.size() == kScpi12BitFileBytes;
    const std::size_t wordBytes = words16 ? 2 : 4;

    current::ScaleFields f;
    f.variant = current::scpiVariant(*r.u8At(0), file.size());
    f.timeBaseIndex = *r.u8At(3);
    f.factor = *r.f32At(4, Order::Big);
    f.storedOffset = *r.f64At(12, Order::Big);
    f.positionUnits = 22;
    f.rangeIndex = *r.u8At(23);
    f.coupling = *r.u8At(25);
    f.bandwidthLimit = *r.u8At(29);
    f.unit = current::fieldText(file.subspan(30, 4), kUnitMaxChars);
    f.pointCount = (file.size() - kScpiHeaderBytes) / wordBytes;

    if (!words16) return current::decodeWords32(f, file, kScpiHeaderBytes, Order::Big);
    return current::decodeWords16(f, file, kScpiHeaderBytes, Order::Big);
}

} // namespace vk::files
