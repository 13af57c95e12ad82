#include "files/text_table.h"

#include "platform/text/format.h"

#include <algorithm>
#include <optional>

namespace vk::files {

namespace {

constexpr int kTimeDomainKind = 0;
constexpr int kXYKind = 1;

// "%f[e2w15]": scientific notation, two exponent digits, 15 wide.
// Both in the C locale: a table written under a decimal-comma locale still reads back.
void appendTime(std::string& out, double t) {
    out += text::fmtSciWidth(t, 2, 15);
}

// "%f".
void appendValue(std::string& out, double v) {
    out += text::fmtFixed(v);
}

std::size_t lines(const Trace& trace) {
    const auto n = static_cast<std::size_t>(std::max(trace.descriptor.pointCount, 0));
    return std::min(n, sampleCount(trace.samples));
}

} // namespace

bool recorderSlotPresent(const Trace& trace) {
    return trace.descriptor.secondsPerDivision != 0 && trace.inUse();
}

std::string traceTextTable(const Trace& trace, int windowKind, char separator) {
    const TraceDescriptor& d = trace.descriptor;
    std::string out = d.secondsPerDivision == kSampleIndexAxis ? "          " : "t (s)     ";
    out += separator;
    out += d.unit;
    if (d.kindFlag == kind_flag::Uncalibrated) out += " (uncal)";
    out += '\n';
    const std::size_t n = lines(trace);
    out.reserve(out.size() + n * 28);
    for (std::size_t i = 0; i < n; ++i) {
        const double y = sampleAt(trace.samples, i);
        double v = y;
        if (d.gain != 0 && (windowKind == kTimeDomainKind || windowKind == kXYKind))
            v = y * d.gain - d.offset;
        else if (d.gain == 0)
            v = y - d.offset;
        appendTime(out, d.secondsPerPoint * static_cast<double>(i));
        out += separator;
        appendValue(out, v);
        out += '\n';
    }
    return out;
}

std::string recorderTextTable(const WindowTraces& traces, char separator) {
    std::optional<std::size_t> first;
    for (std::size_t t = 0; t < traces.size(); ++t)
        if (recorderSlotPresent(traces[t]) && !first) first = t;
    if (!first) return {};
    std::string out = "t (s)";
    out += separator;
    for (const auto& trace : traces) {
        if (!recorderSlotPresent(trace)) continue;
        out += trace.descriptor.unit;
        out += separator;
    }
    out += '\n';
    const Trace& base = traces[*first];
    const std::size_t n = lines(base);
    out.reserve(out.size() + n * 80);
    for (std::size_t i = 0; i < n; ++i) {
        appendTime(out, base.descriptor.secondsPerPoint * static_cast<double>(i));
        for (const auto& trace : traces) {
            if (!recorderSlotPresent(trace)) continue;
            out += separator;
            appendValue(out, sampleAt(trace.samples, i) * trace.descriptor.gain - trace.descriptor.offset);
        }
        out += '\n';
    }
    return out;
}

} // namespace vk::files
