#include "files/group_file.h"

#include "files/current_family.h"
#include "platform/bytes/byte_reader.h"
#include "platform/text/encoding.h"
#include "platform/text/scan.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <string_view>

namespace vk::files {

namespace {

constexpr std::string_view kSeparator = "*#*#*";
constexpr int kLastResultKind = 17;
constexpr int kFftLinear = 20;
constexpr int kFftDb = 21;

std::string oneLine(std::string_view utf8) {
    std::string s = text::utf8ToCp1252(utf8);
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return s;
}

// Reads the file line by line, each at most kHeaderLineMaxBytes long.
class LineReader {
public:
    explicit LineReader(std::span<const std::uint8_t> data) : data_(data) {}
    std::optional<std::string> next() {
        const std::size_t limit = std::min(data_.size(), pos_ + kHeaderLineMaxBytes + 1);
        for (std::size_t i = pos_; i < limit; ++i) {
            if (data_[i] != '\n') continue;
            std::string line(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                             data_.begin() + static_cast<std::ptrdiff_t>(i));
            pos_ = i + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        return std::nullopt;
    }
    std::size_t position() const { return pos_; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// Number scanning in the manner of the file's "%i" and "%f", in the C locale whatever the
// user's: leading blanks skipped, a ',' is never a decimal separator.
class Scanner {
public:
    explicit Scanner(const std::string& s) : scan_(s) {}
    std::optional<long> integer() {
        const auto v = scan_.readInt();
        if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
        return static_cast<long>(*v);
    }
    std::optional<double> real() { return scan_.readDouble(); }
    // The rest of the line after the blanks that follow the last number.
    std::string rest() {
        std::string_view r = scan_.rest();
        while (!r.empty() && (r.front() == ' ' || r.front() == '\t'))
            r.remove_prefix(1);
        return std::string(r);
    }

private:
    text::TextScanner scan_;
};

std::optional<PlacedText> placedText(const std::string& line) {
    Scanner s(line);
    const auto handle = s.integer();
    const auto x = s.real();
    const auto y = s.real();
    if (!handle || !x || !y) return std::nullopt;
    return PlacedText{static_cast<int>(*handle), *x, *y, text::cp1252ToUtf8(s.rest())};
}

std::string textLine(const PlacedText& t) {
    return fmt::format("{} {:f} {:f} {}\n", t.plotHandle, t.x, t.y, oneLine(t.text));
}

bool readTexts(LineReader& lines, std::array<PlacedText, kInsertedTexts>& texts) {
    for (auto& t : texts) {
        const auto line = lines.next();
        if (!line) return false;
        const auto p = placedText(*line);
        if (!p) return false;
        t = *p;
    }
    return true;
}

bool isResultKind(int kind) {
    return (kind >= 0 && kind <= kLastResultKind) || kind == kFftLinear || kind == kFftDb;
}

} // namespace

std::optional<std::vector<std::uint8_t>> encodeTraceGroup(const TraceGroup& group) {
    std::string head = oneLine(group.title) + "\n";
    for (const auto& t : group.texts)
        head += textLine(t);
    for (const auto& part : group.parts)
        head += fmt::format("{} ", part.size());
    head += "\n";
    head += kSeparator;
    head += "\n";
    std::size_t total = head.size();
    for (const auto& part : group.parts)
        total += part.size();
    if (total > kGroupFileBytes) return std::nullopt;

    std::vector<std::uint8_t> out;
    out.reserve(kGroupFileBytes);
    out.insert(out.end(), head.begin(), head.end());
    for (const auto& part : group.parts)
        out.insert(out.end(), part.begin(), part.end());
    out.resize(kGroupFileBytes, 0);
    return out;
}

std::optional<TraceGroup> decodeTraceGroup(std::span<const std::uint8_t> file) {
    LineReader lines(file);
    TraceGroup g;
    const auto title = lines.next();
    if (!title) return std::nullopt;
    g.title = text::cp1252ToUtf8(*title);
    if (!readTexts(lines, g.texts)) return std::nullopt;

    const auto sizesLine = lines.next();
    if (!sizesLine) return std::nullopt;
    Scanner s(*sizesLine);
    std::array<std::size_t, kSlotCount> sizes{};
    for (auto& size : sizes) {
        const auto v = s.integer();
        if (!v || *v < 0) return std::nullopt;
        size = static_cast<std::size_t>(*v);
    }
    const auto separator = lines.next();
    if (!separator || *separator != kSeparator) return std::nullopt;

    std::size_t at = lines.position();
    for (int k = 0; k < kSlotCount; ++k) {
        const std::size_t size = sizes[static_cast<std::size_t>(k)];
        if (size > file.size() - at) return std::nullopt;
        const auto part = file.subspan(at, size);
        g.parts[static_cast<std::size_t>(k)].assign(part.begin(), part.end());
        at += size;
    }
    return g;
}

std::optional<std::vector<std::uint8_t>> singleChannelPart(std::span<const std::uint8_t> backing,
                                                           int channel) {
    if (channel < 0) return std::nullopt;
    const std::size_t at = kMultiHeaderBytes + static_cast<std::size_t>(channel) * kMultiRecordBytes;
    if (backing.size() < at + kMultiRecordBytes) return std::nullopt;
    std::vector<std::uint8_t> part(backing.begin(), backing.begin() + kMultiHeaderBytes);
    part[kMultiMaskAt] = 1;
    const auto record = backing.subspan(at, kMultiRecordBytes);
    part.insert(part.end(), record.begin(), record.end());
    return part;
}

std::optional<FunctionResult> decodeFunctionResult(std::span<const std::uint8_t> file) {
    file = file.first(std::min(file.size(), kFunctionResultReadBytes));
    LineReader lines(file);
    FunctionResult r;
    const auto title = lines.next();
    if (!title) return std::nullopt;
    r.title = text::cp1252ToUtf8(*title);

    const auto second = lines.next();
    if (!second) return std::nullopt;
    Scanner head(*second);
    const auto kind = head.integer();
    const auto slot = head.integer();
    const auto mapping = head.integer();
    if (!kind || !slot || !mapping || !isResultKind(static_cast<int>(*kind)) || *slot < 0 ||
        *slot >= kSlotCount)
        return std::nullopt;
    r.kind = static_cast<int>(*kind);
    r.slot = static_cast<int>(*slot);
    r.xAxisMapping = static_cast<int>(*mapping);

    const auto third = lines.next();
    if (!third) return std::nullopt;
    Scanner d(*third);
    TraceDescriptor& t = r.descriptor;
    const auto position = d.integer();
    const auto offset = d.real();
    const auto spd = d.real();
    const auto gain = d.real();
    const auto kindFlag = d.integer();
    const auto upd = d.real();
    const auto count = d.integer();
    const auto spp = d.real();
    const auto multiplier = d.integer();
    const auto coupling = d.integer();
    const auto bandwidth = d.integer();
    if (!position || !offset || !spd || !gain || !kindFlag || !upd || !count || !spp || !multiplier ||
        !coupling || !bandwidth)
        return std::nullopt;
    if (*count < 1 || static_cast<std::size_t>(*count) > kMaxDoubleSamples) return std::nullopt;
    t.position = static_cast<std::int32_t>(*position);
    t.offset = *offset;
    t.secondsPerDivision = *spd;
    t.gain = *gain;
    t.kindFlag = static_cast<std::int32_t>(*kindFlag);
    t.unitsPerDivision = *upd;
    t.pointCount = static_cast<std::int32_t>(*count);
    t.secondsPerPoint = *spp;
    t.multiplier = static_cast<std::int32_t>(*multiplier);
    t.coupling = static_cast<std::int32_t>(*coupling);
    t.bandwidthLimit = static_cast<std::int32_t>(*bandwidth);
    std::string unit = d.rest();
    if (unit.size() > kUnitMaxChars) unit.resize(kUnitMaxChars);
    t.unit = text::cp1252ToUtf8(unit);
    if (!readTexts(lines, r.texts)) return std::nullopt;
    const auto separator = lines.next();
    if (!separator || *separator != kSeparator) return std::nullopt;

    const std::size_t at = lines.position();
    const std::size_t n = static_cast<std::size_t>(*count);
    if ((file.size() - at) / 8 < n) return std::nullopt;
    bytes::ByteReader values(file.subspan(at, n * 8));
    r.values.resize(n);
    for (auto& v : r.values)
        v = *values.f64(bytes::Order::Little);
    return r;
}

} // namespace vk::files
