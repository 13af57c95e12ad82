#include "files/current_family_common.h"

#include "files/error_numbers.h"
#include "platform/text/encoding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vk::files::current {

namespace {
constexpr double kInvalidBelow = -128;
constexpr std::size_t kChunkSamples = 2048;
} // namespace

bool fillDescriptor(const ScaleFields& f, TraceDescriptor& d) {
    const auto t = timeBase(f.timeBaseIndex, f.variant);
    const auto r = range(f.rangeIndex);
    if (!t || !r || f.pointCount == 0 || f.pointCount > kMaxDoubleSamples) return false;
    if (!std::isfinite(f.storedOffset) || f.positionUnits <= 0) return false;
    const double divisions = f.storedOffset / f.positionUnits;
    const double position = std::trunc(kCentrePosition + kRawPerDivision * f.storedOffset / f.positionUnits);
    if (!(std::abs(position) < static_cast<double>(std::numeric_limits<std::int32_t>::max()))) return false;

    const auto n = static_cast<double>(f.pointCount);
    d.pointCount = static_cast<std::int32_t>(f.pointCount);
    d.secondsPerDivision = *t;
    d.secondsPerPoint = 10 * *t / n;
    d.unitsPerDivision = *r * static_cast<double>(f.factor);
    d.gain = d.unitsPerDivision / kRawPerDivision;
    d.position = static_cast<std::int32_t>(position);
    d.offset = divisions * d.unitsPerDivision;
    d.unit = f.unit;
    d.coupling = f.coupling;
    d.bandwidthLimit = f.bandwidthLimit;
    d.kindFlag = kind_flag::Doubles;
    return true;
}

namespace {
// The index of the first sample below kInvalidBelow at or after `from`, or s.size(). Valid
// stretches are passed four samples at a time (SSE2 where available); the decoded samples are never
// NaN, and the compare is the scalar one.
std::size_t nextInvalid(std::span<const double> s, std::size_t from) {
#if defined(__SSE2__)
    const __m128d limit = _mm_set1_pd(kInvalidBelow);
    for (; from + 4 <= s.size(); from += 4) {
        const __m128d a = _mm_loadu_pd(s.data() + from);
        const __m128d b = _mm_loadu_pd(s.data() + from + 2);
        if (_mm_movemask_pd(_mm_or_pd(_mm_cmplt_pd(a, limit), _mm_cmplt_pd(b, limit))) != 0) break;
    }
#endif
    while (from < s.size() && !(s[from] < kInvalidBelow))
        ++from;
    return from;
}

// Step 8 over a run of samples: an invalid sample takes the value before it, `previous` for the
// first of the run. Returns the run's last repaired value. Invalid samples are rare: the valid
// stretches between them are skipped, and each run of invalid ones takes the value before it.
double repairRun(std::span<double> s, double previous) {
    for (std::size_t i = nextInvalid(s, 0); i < s.size(); i = nextInvalid(s, i)) {
        const double value = i == 0 ? previous : s[i - 1];
        for (; i < s.size() && s[i] < kInvalidBelow; ++i)
            s[i] = value;
    }
    return s.empty() ? previous : s.back();
}

// Step 7 after step 8: an invalid first sample has been copied into the samples after it up to
// the first valid one; all of them take that valid value (none when there is no valid sample).
void repairFirstSample(std::span<double> s) {
    if (s.empty() || !(s[0] < kInvalidBelow)) return;
    const auto valid = std::find_if(s.begin() + 1, s.end(), [](double v) { return v >= kInvalidBelow; });
    if (valid != s.end()) std::fill(s.begin(), valid, *valid);
}
} // namespace

void repairSamples(std::vector<double>& s) {
    if (s.empty()) return;
    repairRun(std::span<double>(s).subspan(1), s[0]);
    repairFirstSample(s);
}

namespace {
// The sample loops: the block's bounds were checked once by the caller, the order is a constant
// of each instance, and the loop body has no branch, so the words are read with plain loads. Each
// returns the lowest value it wrote: the lowest code times the scale, the same double as the
// lowest of the products (the products are exact), found on the integers in the same loop.
template <bytes::Order order>
double decodeBlock32(const std::uint8_t* words, std::span<double> out, double secondsPerDivision) {
    // The no-sample marker gives 0 on slow time bases; otherwise it decodes like any other word.
    // The choice is made on the signed code with a mask, so that the loop stays free of branches
    // and vectorises (0 times the scale is the 0.0 of decodeWord32).
    const std::int32_t markerCode =
        decodeWord32(kNoSample, secondsPerDivision) == 0.0 ? 0 : signedCode20(kNoSample);
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint32_t word = bytes::loadU32(words + 4 * i, order);
        const std::int32_t isMarker = -static_cast<std::int32_t>(word == kNoSample);
        const std::int32_t code = (signedCode20(word) & ~isMarker) | (markerCode & isMarker);
        lowest = std::min(lowest, code);
        out[i] = static_cast<double>(code) * kRawPerCode20;
    }
    return static_cast<double>(lowest) * kRawPerCode20;
}

template <bytes::Order order> double decodeBlock16(const std::uint8_t* words, std::span<double> out) {
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::int32_t code = signedCode12(bytes::loadU16(words + 2 * i, order));
        lowest = std::min(lowest, code);
        out[i] = static_cast<double>(code) * kRawPerCode12;
    }
    return static_cast<double>(lowest) * kRawPerCode12;
}

// The descriptor, then the samples from the checked block of pointCount words of wordBytes each.
template <typename DecodeBlock>
DecodeResult decodeWords(const ScaleFields& fields, std::span<const std::uint8_t> data, std::size_t at,
                         std::size_t wordBytes, DecodeBlock decodeBlock) {
    DecodeResult result;
    auto& d = result.trace.descriptor;
    if (!fillDescriptor(fields, d)) return DecodeResult::failure(err::InvalidFormat);
    const auto block = bytes::ByteReader(data).bytesAt(at, fields.pointCount * wordBytes);
    if (!block) return DecodeResult::failure(err::InvalidFormat);
    DoubleSamples samples(fields.pointCount);
    // Decoded and repaired a chunk at a time, while the chunk is in the first-level cache.
    const std::span<double> all(samples);
    double previous = 0;
    for (std::size_t first = 0; first < all.size(); first += kChunkSamples) {
        const auto chunk = all.subspan(first, std::min(kChunkSamples, all.size() - first));
        const double lowest = decodeBlock(block->data() + first * wordBytes, chunk, d.secondsPerDivision);
        // A chunk without invalid samples has nothing to repair.
        if (!(lowest < kInvalidBelow))
            previous = chunk.back();
        else
            previous = first == 0 ? repairRun(chunk.subspan(1), chunk[0]) : repairRun(chunk, previous);
    }
    repairFirstSample(all);
    result.trace.samples = std::move(samples);
    return result;
}
} // namespace

DecodeResult decodeWords32(const ScaleFields& fields, std::span<const std::uint8_t> data, std::size_t at,
                           bytes::Order order) {
    return decodeWords(fields, data, at, 4,
                       [order](const std::uint8_t* words, std::span<double> out, double spd) {
                           if (order == bytes::Order::Big)
                               return decodeBlock32<bytes::Order::Big>(words, out, spd);
                           return decodeBlock32<bytes::Order::Little>(words, out, spd);
                       });
}

DecodeResult decodeWords16(const ScaleFields& fields, std::span<const std::uint8_t> data, std::size_t at,
                           bytes::Order order) {
    return decodeWords(fields, data, at, 2,
                       [order](const std::uint8_t* words, std::span<double> out, double) {
                           if (order == bytes::Order::Big)
                               return decodeBlock16<bytes::Order::Big>(words, out);
                           return decodeBlock16<bytes::Order::Little>(words, out);
                       });
}

std::string fieldText(std::span<const std::uint8_t> field, std::size_t maxChars) {
    std::string bytes;
    for (auto b : field) {
        if (b == 0 || bytes.size() == maxChars) break;
        bytes.push_back(static_cast<char>(b));
    }
    // The instruments write Windows-1252 (the micro sign is 0xB5).
    return text::cp1252ToUtf8(bytes);
}

} // namespace vk::files::current
