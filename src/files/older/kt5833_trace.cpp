// AdifTraceFile of the KT5833 family: the instrument's trace reply stored as it came.
#include "files/error_numbers.h"
#include "files/older/older_traces.h"
#include "platform/text/scan.h"

#include <string_view>

namespace vk::files {

namespace {
constexpr std::string_view kXHead = "DIM=X( TYPE IMPL SCALE ";
constexpr std::string_view kYTag = "DIM=Y";
constexpr std::size_t kYScaleOffset = 23; // from the start of "DIM=Y" to its scale
constexpr int kKt5833PointsPerDivision = 100;
constexpr int kKt5833SampleZero = 125;
constexpr int kShortBlockPoints = 10000; // below: "#4" and 4 digits, else "#5" and 5 digits
} // namespace

DecodeResult dvKT5833_TransformData(std::span<const std::uint8_t> file) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    const auto fail = [] { return DecodeResult::failure(err::InvalidFormat); };

    const auto x = text.find("DIM=X");
    if (x == std::string_view::npos) return fail();
    text::TextScanner xs(text, x);
    if (!xs.literal(kXHead)) return fail();
    const auto secondsPerPoint = xs.readDouble();
    if (!secondsPerPoint || !xs.literal(" SIZE")) return fail();
    const auto points = xs.readInt();
    if (!points || *points <= 0 || *points > static_cast<long long>(kMaxInt16Samples)) return fail();
    const auto n = static_cast<std::size_t>(*points);

    const auto y = text.find(kYTag, x);
    if (y == std::string_view::npos) return fail();
    std::size_t p = y + kYScaleOffset;
    if (p >= text.size()) return fail();
    TraceDescriptor d;
    d.kindFlag = kind_flag::Normal;
    if (text[p] == '>') {
        d.kindFlag = kind_flag::Uncalibrated;
        ++p;
    }
    text::TextScanner ys(text, p);
    const auto gain = ys.readDouble();
    if (!gain || !ys.literal(" OFFSET")) return fail();
    const auto position = ys.readInt();
    if (!position || *position < INT32_MIN || *position > INT32_MAX) return fail();

    const auto hash = text.find('#', p);
    if (hash == std::string_view::npos) return fail();
    const std::size_t start = hash + (n < kShortBlockPoints ? 6 : 7);
    if (start > file.size() || file.size() - start < n) return fail();

    d.secondsPerPoint = *secondsPerPoint;
    d.pointCount = static_cast<std::int32_t>(n);
    d.gain = *gain;
    d.position = static_cast<std::int32_t>(*position);
    d.secondsPerDivision = kKt5833PointsPerDivision * d.secondsPerPoint;
    // In double: a position near the lowest a file can give would overflow an int subtraction.
    d.offset = d.gain * (static_cast<double>(d.position) - kCentrePosition);
    d.unitsPerDivision = kRawPerDivision * d.gain;
    d.unit.assign(1, 'V'); // (a literal assignment trips a false GCC 12 -Wrestrict warning)

    // A byte 0 carries no sample: it repeats the sample before it; a first byte 0 takes the first
    // sample that has a value (the centre line when none has).
    const auto bytes = file.subspan(start, n);
    Int16Samples samples(n);
    std::int16_t previous = 0;
    for (const auto b : bytes)
        if (b != 0) {
            previous = static_cast<std::int16_t>(b - kKt5833SampleZero);
            break;
        }
    for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] != 0) previous = static_cast<std::int16_t>(bytes[i] - kKt5833SampleZero);
        samples[i] = previous;
    }

    DecodeResult r;
    r.trace.descriptor = d;
    r.trace.samples = std::move(samples);
    return r;
}

} // namespace vk::files
