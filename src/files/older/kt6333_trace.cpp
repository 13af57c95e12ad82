// KT6333TraceFile: a record of 1054 big-endian header bytes and one byte per sample, starting at
// the first "KT6" within the first 20 bytes of the file.
#include "files/error_numbers.h"
#include "files/older/older_tables.h"
#include "files/older/older_traces.h"
#include "platform/bytes/byte_reader.h"

#include <cmath>
#include <string_view>

namespace vk::files {

namespace {
using bytes::Order;

constexpr std::size_t kSignatureWindow = 20;
constexpr std::size_t kKt6333RecordHeaderBytes = 1054;
constexpr std::size_t kPatternOffset = 54;
constexpr std::size_t kMaxPatternWords = 500;
constexpr std::uint16_t kInvalidMark = 0xFFFF;
constexpr int kExponentBias = 15;
constexpr int kMaxProbeExponent = 9; // 10^9 still fits the integer multiplier
constexpr double kFactorDenominator = 80.0;
constexpr double kIntervalNumerator = 64.0;
} // namespace

DecodeResult dvKT6333_TransformData(std::span<const std::uint8_t> file) {
    const auto fail = [] { return DecodeResult::failure(err::InvalidFormat); };
    const std::string_view head(reinterpret_cast<const char*>(file.data()),
                                std::min(file.size(), kSignatureWindow));
    const auto at = head.find("KT6");
    if (at == std::string_view::npos || file.size() - at < kKt6333RecordHeaderBytes) return fail();
    const auto record = file.subspan(at);
    const bytes::ByteReader r(record);
    const auto word = [&](std::size_t offset) { return *r.u16At(offset, Order::Big); };
    const auto signedWord = [&](std::size_t offset) { return *r.i16At(offset, Order::Big); };

    const int offsetWord = signedWord(18);
    const bool inverted = word(20) == 1;
    const std::size_t timeIndex = word(22);
    const int divisor = signedWord(24);
    const std::size_t n = word(26);
    const std::size_t voltsIndex = word(28);
    const int factor = signedWord(30);
    const int probeExponent = signedWord(38);
    const double intervalMantissa = word(42);
    const int intervalExponent = word(44) - kExponentBias;
    const double offsetMantissa = word(46);
    const int offsetExponent = word(48) - kExponentBias;
    const std::size_t patternLength = word(52);

    if (timeIndex >= older::kSecondsPerDivision.size() || voltsIndex >= older::kVoltsPerDivision.size() ||
        divisor == 0 || patternLength == 0 || patternLength > kMaxPatternWords || n > kMaxInt16Samples ||
        probeExponent < 0 || probeExponent > kMaxProbeExponent ||
        record.size() - kKt6333RecordHeaderBytes < n)
        return fail();

    TraceDescriptor d;
    d.position = kCentrePosition - offsetWord / 2;
    d.offset = -offsetWord * offsetMantissa * std::pow(10.0, offsetExponent);
    d.secondsPerDivision = older::kSecondsPerDivision[timeIndex];
    int multiplier = 1;
    for (int i = 0; i < probeExponent; ++i)
        multiplier *= 10;
    d.multiplier = multiplier;
    d.unitsPerDivision = older::kVoltsPerDivision[voltsIndex] * factor / kFactorDenominator * multiplier;
    d.gain = d.unitsPerDivision / kRawPerDivision;

    Int16Samples samples(n);
    std::size_t valid = 0;
    const int sign = inverted ? -1 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        if (word(kPatternOffset + 2 * (i % patternLength)) != kInvalidMark) {
            const double b = record[kKt6333RecordHeaderBytes + i];
            samples[i] = static_cast<std::int16_t>(std::trunc((b / 255 * 200 - 100) * sign));
            ++valid;
        } else {
            samples[i] = i == 0 ? 0 : samples[i - 1];
        }
    }
    d.secondsPerPoint = kIntervalNumerator / divisor * intervalMantissa * std::pow(10.0, intervalExponent);
    d.pointCount = static_cast<std::int32_t>(valid);
    d.unit.assign(1, 'V'); // (a literal assignment trips a false GCC 12 -Wrestrict warning)
    // The plot shows the first `valid` values.
    samples.resize(valid);

    DecodeResult result;
    result.trace.descriptor = d;
    result.trace.samples = std::move(samples);
    return result;
}

} // namespace vk::files
