#include "files/current_family_common.h"

#include "files/error_numbers.h"
#include "platform/text/encoding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vk::files::current {

namespace {
constexpr double kInvalidBelow = -128;
}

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

void repairSamples(std::vector<double>& s) {
    if (s.empty()) return;
    if (s[0] < kInvalidBelow) {
        auto valid = std::find_if(s.begin() + 1, s.end(), [](double v) { return v >= kInvalidBelow; });
        if (valid != s.end()) s[0] = *valid;
    }
    for (std::size_t k = 1; k < s.size(); ++k)
        if (s[k] < kInvalidBelow) s[k] = s[k - 1];
}

DecodeResult decodeWords32(const ScaleFields& fields, std::span<const std::uint8_t> data, std::size_t at,
                           bytes::Order order) {
    DecodeResult result;
    auto& d = result.trace.descriptor;
    if (!fillDescriptor(fields, d)) return DecodeResult::failure(err::InvalidFormat);
    if (at > data.size() || (data.size() - at) / 4 < fields.pointCount)
        return DecodeResult::failure(err::InvalidFormat);
    const bytes::ByteReader r(data);
    DoubleSamples samples(fields.pointCount);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = decodeWord32(*r.u32At(at + i * 4, order), d.secondsPerDivision);
    repairSamples(samples);
    result.trace.samples = std::move(samples);
    return result;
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
