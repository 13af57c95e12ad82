// KT7833TraceFile: the text header "KT7833*N*V*P*T#" and N sample bytes, as the driver composes it.
#include "files/error_numbers.h"
#include "files/older/older_tables.h"
#include "files/older/older_traces.h"
#include "platform/text/scan.h"

#include <string_view>

namespace vk::files {

namespace {
constexpr int kPositionMirror = 312; // stored 187 (the instrument's centre) is position 125
constexpr int kKt7833SampleZero = 127;
constexpr int kKt7833PointsPerDivision = 100;
} // namespace

DecodeResult dvKT7833_TransformData(std::span<const std::uint8_t> file) {
    const auto fail = [] { return DecodeResult::failure(err::InvalidFormat); };
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    text::TextScanner s(text);
    long long v[4] = {};
    if (!s.literal("KT7833")) return fail();
    for (auto& value : v) {
        const auto got = s.literal("*") ? s.readInt() : std::nullopt;
        if (!got) return fail();
        value = *got;
    }
    const long long n = v[0], voltsIndex = v[1], stored = v[2], timeIndex = v[3];
    const auto hash = text.find('#');
    if (n <= 0 || n > static_cast<long long>(kMaxInt16Samples) || hash == std::string_view::npos ||
        file.size() - hash - 1 < static_cast<std::size_t>(n) || stored < -100000 || stored > 100000)
        return fail();

    TraceDescriptor d;
    if (voltsIndex == older::kKT7833UnknownIndex) {
        d.unitsPerDivision = 0;
    } else if (voltsIndex >= 0 &&
               voltsIndex < static_cast<long long>(older::kKT7833VoltsPerDivision.size())) {
        d.unitsPerDivision = older::kKT7833VoltsPerDivision[static_cast<std::size_t>(voltsIndex)];
    } else {
        return fail();
    }
    d.gain = d.unitsPerDivision / kRawPerDivision;
    d.position = static_cast<std::int32_t>(kPositionMirror - stored);
    d.offset = d.gain * (d.position - kCentrePosition);
    if (timeIndex == older::kKT7833UnknownIndex) {
        d.secondsPerDivision = kSampleIndexAxis;
    } else {
        // Every index whose shifted place is in the table is taken (-2 is its first entry). The
        // index is checked before the shift, which a number near the largest would overflow.
        const auto count = static_cast<long long>(older::kSecondsPerDivision.size());
        if (timeIndex < -older::kKT7833TimeIndexShift || timeIndex >= count - older::kKT7833TimeIndexShift)
            return fail();
        const long long t = timeIndex + older::kKT7833TimeIndexShift;
        d.secondsPerDivision = older::kSecondsPerDivision[static_cast<std::size_t>(t)];
    }
    d.secondsPerPoint = d.secondsPerDivision / kKt7833PointsPerDivision;
    d.kindFlag = kind_flag::Normal;
    d.pointCount = static_cast<std::int32_t>(n);
    d.unit.assign(1, 'V'); // (a literal assignment trips a false GCC 12 -Wrestrict warning)

    Int16Samples samples(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(file[hash + 1 + i] - kKt7833SampleZero);

    DecodeResult r;
    r.trace.descriptor = d;
    r.trace.samples = std::move(samples);
    return r;
}

} // namespace vk::files
