/*
 * Converts a trace record to volts and back. The decoder finds the signature, checks the header
 * fields it later divides by or indexes with, scales the sample bytes and, on request, closes gaps
 * through fillGaps. The encoder writes the same big-endian layout field by field, so the order of
 * its writer calls fixes the offsets. Both use one scale: bytes 0 to 255 stand for -200 to 199
 * units, a unit being a mantissa times a power of ten biased by 15.
 */
#include "instrument/kt6333/kt6333_record.h"

#include "instrument/driver_status.h"
#include "instrument/instrument_globals.h"
#include "platform/bytes/byte_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace vk::instrument {

namespace {
using bytes::Order;

constexpr std::size_t kSignatureWindow = 30;
constexpr std::size_t kHeaderBytes = 1054;
constexpr std::size_t kPatternOffset = 54;
constexpr std::size_t kMaxPatternWords = 500;
constexpr std::uint16_t kInvalidMark = 0xFFFF;
constexpr int kExponentBias = 15;
constexpr std::array<double, 4> kRecordSizes{1000, 2000, 5000, 10000};
constexpr std::array<double, 18> kEncoderVoltsPerDivision{0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2,
                                                          5,     10,    20,   50,   100,  200, 500, 1000};
constexpr std::array<std::uint16_t, 3> kMantissas{4000, 1000, 2000};
constexpr int kMaxTimeIndex = 34;
constexpr int kProbeIndexShift = 6, kDirectIndexMax = 11;

// Rises by one at indexes 1, 4, 7 and so on, in step with kMantissas. Volts index 0 gives 4000 *
// 10^(7-15) = 0.00004 and index 1 gives 1000 * 10^(8-15) = 0.0001, each a fiftieth of its volts
// per division.
int exponentFor(int index, int first) {
    return first + (index + 2) / 3;
}

// Gaps must hold exactly kKT6333InvalidSample; without one valid entry nothing changes. With X for
// a gap, {X, 2, X, X, 8, X} becomes {2, 2, 4, 6, 8, 8}.
void fillGaps(std::vector<double>& v) {
    const auto valid = [](double x) { return x != kKT6333InvalidSample; };
    const auto first = std::find_if(v.begin(), v.end(), valid);
    if (first == v.end()) return;
    std::fill(v.begin(), first, *first);
    std::size_t last = static_cast<std::size_t>(first - v.begin());
    for (std::size_t i = last + 1; i < v.size(); ++i) {
        if (!valid(v[i])) continue;
        for (std::size_t k = last + 1; k < i; ++k)
            v[k] = v[last] + (v[i] - v[last]) * static_cast<double>(k - last) / static_cast<double>(i - last);
        last = i;
    }
    std::fill(v.begin() + static_cast<std::ptrdiff_t>(last) + 1, v.end(), v[last]);
}
} // namespace

link::Status dvKT6333_makeDataReadable(std::span<const std::uint8_t> record, bool fill, KT6333Volts& out) {
    out = KT6333Volts{};
    const std::string_view head(reinterpret_cast<const char*>(record.data()),
                                std::min(record.size(), kSignatureWindow));
    const auto at = head.find("KT6");
    if (at == std::string_view::npos || record.size() - at < kHeaderBytes)
        return driver_status::kWrongFileKind;
    const auto r = record.subspan(at);
    const bytes::ByteReader reader(r);
    // The size check above guarantees 1054 bytes, and the highest offset used is the last pattern
    // word at 54 + 2 * 499 = 1052, so the dereferences find a value.
    const auto word = [&](std::size_t o) { return *reader.u16At(o, Order::Big); };
    const auto signedWord = [&](std::size_t o) { return *reader.i16At(o, Order::Big); };

    const std::size_t n = word(26), patternLength = word(52), timeIndex = word(22);
    const int divisor = word(24);
    const auto& times = instrumentGlobals().tables.cmdTimeBase;
    const unsigned sizeCode = r[50] & 0x0F;
    if (patternLength == 0 || patternLength > kMaxPatternWords || divisor == 0 || timeIndex >= times.size() ||
        sizeCode >= kRecordSizes.size() || r.size() - kHeaderBytes < n)
        return driver_status::kWrongFileKind;

    const double unit = std::pow(10.0, word(48) - kExponentBias) * word(46);
    const double offset = -signedWord(18) * unit;
    const int sign = word(20) == 1 ? -1 : 1;
    out.volts.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The pattern repeats along the record: with length 2, even samples use the first word and
        // odd samples the second.
        if (word(kPatternOffset + 2 * (i % patternLength)) == kInvalidMark) {
            out.volts[i] = kKT6333InvalidSample;
            continue;
        }
        out.volts[i] = unit * (r[kHeaderBytes + i] * 399.0 / 255.0 - 200) * sign - offset;
        ++out.validCount;
    }
    out.secondsPerPoint = times[timeIndex] * divisor / 128.0 * 0.01;
    // Byte 50 carries two values: 0x51 means 50 percent pretrigger and size code 1, so 0.01 * 2000
    // * 50 = 1000 points are taken off the count at offset 32.
    const double pretrigger = 10.0 * (r[50] >> 4);
    out.firstSampleTime = std::pow(10.0, word(44) - kExponentBias) * word(42) * 64.0 / divisor *
                          (*reader.u32At(32, Order::Big) - 0.01 * kRecordSizes[sizeCode] * pretrigger);
    if (fill && out.validCount < static_cast<int>(n)) fillGaps(out.volts);
    return link::kSuccess;
}

link::Status dvKT6333_encodeArray(std::vector<std::uint8_t>& record, std::span<const double> volts,
                                  int voltsIndex, double offset, int timeIndex) {
    if (voltsIndex < 0 || voltsIndex >= static_cast<int>(kEncoderVoltsPerDivision.size()))
        return driver_status::kBadThirdArgument;
    if (timeIndex < 0 || timeIndex > kMaxTimeIndex || volts.size() > 0xFFFF)
        return driver_status::kBadThirdArgument;
    bytes::ByteWriter w;
    w.text("KT6333_TRC", 16);
    // The offset counted in units. It is stored negated, and the decoder adds the stored value,
    // which takes out the offset added to the samples below.
    const auto code = static_cast<std::int16_t>(
        std::lround(offset * 50 / kEncoderVoltsPerDivision[static_cast<std::size_t>(voltsIndex)]));
    w.i16(static_cast<std::int16_t>(-code), Order::Big); // 16
    w.i16(static_cast<std::int16_t>(-code), Order::Big); // 18
    w.u16(0, Order::Big);                                // 20
    w.u16(static_cast<std::uint16_t>(timeIndex + 1), Order::Big);
    w.u16(128, Order::Big);
    w.u16(static_cast<std::uint16_t>(volts.size()), Order::Big);
    // Indexes 12 to 17 are stored as 6 to 11 with the probe field set: 20 V becomes the 0.2 V
    // index times 100. Mantissa and exponent still come from the full index, so the decoder's unit
    // needs no probe factor.
    const bool probe = voltsIndex > kDirectIndexMax;
    w.u8(0); // 28
    w.u8(static_cast<std::uint8_t>(probe ? voltsIndex - kProbeIndexShift : voltsIndex));
    w.u8(0); // 30
    w.u8(80);
    w.u32(0, Order::Big);             // 32
    w.u16(1, Order::Big);             // 36
    w.u16(probe ? 2 : 0, Order::Big); // 38: probe x100
    w.u16(0, Order::Big);             // 40
    const int timeExponent = exponentFor(timeIndex, 1), voltsExponent = exponentFor(voltsIndex, 7);
    const std::uint16_t voltsMantissa = kMantissas[static_cast<std::size_t>(voltsIndex) % 3];
    w.u16(kMantissas[static_cast<std::size_t>(timeIndex) % 3], Order::Big); // 42
    w.u8(0);
    w.u8(static_cast<std::uint8_t>(timeExponent)); // 45
    w.u16(voltsMantissa, Order::Big);              // 46
    w.u8(0);
    w.u8(static_cast<std::uint8_t>(voltsExponent)); // 49
    w.u8(0);
    w.u8(1);              // 51
    w.u16(2, Order::Big); // 52: pattern length, pattern words zero (every sample valid)
    w.fill(kHeaderBytes - w.size());
    const double unit = std::pow(10.0, voltsExponent - kExponentBias) * voltsMantissa;
    for (const double v : volts) {
        // At index 5 (0.1 V per division) unit is 0.002, so 0.1 V with offset 0 gives 250 * 255 /
        // 399, rounded to 160, which decodes to about 0.1007 V. Results outside the byte range end
        // at 0 or 255.
        const long b = std::lround(((offset + v) / unit + 200) * 255 / 399);
        w.u8(static_cast<std::uint8_t>(std::clamp(b, 0L, 255L)));
    }
    record = w.take();
    return link::kSuccess;
}

} // namespace vk::instrument
