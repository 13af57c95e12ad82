#include "files/recorder_file.h"

#include "files/current_family_common.h"
#include "files/error_numbers.h"
#include "platform/bytes/byte_reader.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace vk::files {

using bytes::ByteReader;
using bytes::Order;

namespace {

// Kind 3 layout.
constexpr std::size_t kDateAt = 42;
constexpr std::size_t kDateBytes = 20;
constexpr std::size_t kRecorderCommentAt = 62;
constexpr std::size_t kRecorderCommentBytes = 64;
constexpr std::size_t kRecorderMaskAt = 128;
constexpr std::size_t kChannelHeadersAt = 192;
constexpr std::size_t kChannelHeaderBytes = 64;
constexpr std::int16_t kMaskRemapAbove = 0x2000;
constexpr std::array<double, 4> kFrameRangeTable{0.8, 8, 80, 800};
constexpr std::uint32_t kGapBits = 0x7FC00000u;
constexpr double kFrameSecondsPerDivision = 20000;
constexpr std::size_t kKindSearchBytes = 25;
constexpr std::size_t kLongMarkerSearchBytes = 20;

// Kinds 1 and 2 layout.
constexpr std::size_t kTimeRecordBytes = 40;
constexpr std::size_t kBlockHeaderBytes = 34;
constexpr int kBlockChannels = 4;
constexpr std::array<double, kRecDurationCount> kDurationTable{2,    10,    30,    60,     600,    1800,
                                                               3600, 43200, 86400, 172800, 604800, 2678400};
constexpr std::array<double, 15> kBlockRangeTable{0.0025, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5,
                                                  1,      2,     5,    10,   20,   50,  100};
constexpr double kRecorderPositionUnits = 22;

struct BlockLayout {
    std::string_view header; // definite-length block header the data may follow
    std::size_t records;     // R
    std::size_t blockBytes;  // L
};
constexpr BlockLayout kLongLayout{"#6804136", 100, 200000};
constexpr BlockLayout kShortLayout{"#540536", 10, 10000};

bool containsNoCase(std::span<const std::uint8_t> data, std::size_t limit, std::string_view needle) {
    const std::size_t n = std::min(limit, data.size());
    if (needle.size() > n) return false;
    for (std::size_t i = 0; i + needle.size() <= n; ++i) {
        bool hit = true;
        for (std::size_t k = 0; k < needle.size() && hit; ++k)
            hit = std::tolower(data[i + k]) == std::tolower(static_cast<unsigned char>(needle[k]));
        if (hit) return true;
    }
    return false;
}

std::optional<std::size_t> find(std::span<const std::uint8_t> data, std::size_t limit,
                                std::string_view needle) {
    const std::size_t n = std::min(limit, data.size());
    const auto end = data.begin() + static_cast<std::ptrdiff_t>(n);
    const auto it = std::search(data.begin(), end, needle.begin(), needle.end(),
                                [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    if (it == end) return std::nullopt;
    return static_cast<std::size_t>(it - data.begin());
}

bool usable(double v) {
    return std::isfinite(v);
}

RecordingResult recordingFailure() {
    RecordingResult r;
    r.error = err::InvalidFormat;
    return r;
}

// A gap takes the sample before it; leading gaps take the first real value.
void fillGaps(std::vector<double>& samples, const std::vector<bool>& gap) {
    const std::size_t n = samples.size();
    if (n == 0) return;
    if (gap[0]) {
        std::size_t k = 1;
        while (k < n && gap[k])
            ++k;
        if (k < n) samples[0] = samples[k];
    }
    for (std::size_t i = 1; i < n; ++i)
        if (gap[i]) samples[i] = samples[i - 1];
}

} // namespace

int recorderKind(std::span<const std::uint8_t> head, std::uintmax_t fileSize) {
    if (containsNoCase(head, kKindSearchBytes, ".rec")) return recorder_kind::Frames;
    if (fileSize == kRecLongBytes || find(head, kLongMarkerSearchBytes, "#6804")) return recorder_kind::Long;
    return recorder_kind::Short;
}

bool isNavigableRecording(std::span<const std::uint8_t> head) {
    return head.size() >= 4 && std::equal(head.begin(), head.begin() + 4, ".rec");
}

std::optional<RecordingDate> recordingDate(std::span<const std::uint8_t> file) {
    if (file.size() < kDateAt + kDateBytes) return std::nullopt;
    const auto field = file.subspan(kDateAt, kDateBytes);
    const std::string text(field.begin(), std::find(field.begin(), field.end(), std::uint8_t{0}));
    RecordingDate d;
    if (std::sscanf(text.c_str(), "%d-%d-%d_%d-%d-%d", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                    &d.second) != 6)
        return std::nullopt;
    return d;
}

RecordingResult dvKT2xxx_TransformRecData(std::span<const std::uint8_t> file, std::int32_t startTime) {
    ByteReader r(file);
    const auto rawMask = r.i16At(kRecorderMaskAt, Order::Little);
    if (!rawMask || file.size() < kChannelHeadersAt) return recordingFailure();
    std::int16_t mask = *rawMask;
    if (mask > kMaskRemapAbove) mask = static_cast<std::int16_t>((mask & 0xF) + 16);

    RecordingResult out;
    Recording& rec = out.recording;
    rec.kind = recorder_kind::Frames;
    std::string comment;
    if (file[kRecorderCommentAt] != '.')
        comment =
            current::fieldText(file.subspan(kRecorderCommentAt, kRecorderCommentBytes), kCommentMaxChars);

    std::array<bool, kSlotCount> present{};
    std::size_t headerAt = kChannelHeadersAt;
    std::size_t presentCount = 0;
    for (int t = 0; t < kSlotCount; ++t) {
        if (!(static_cast<unsigned>(mask) & (1u << t))) continue;
        if (file.size() < headerAt + kChannelHeaderBytes) return recordingFailure();
        const auto header = file.subspan(headerAt, kChannelHeaderBytes);
        ByteReader h(header);
        const std::uint8_t rangeIndex = header[4];
        const double factor = *h.f32At(12, Order::Little);
        if (rangeIndex >= kFrameRangeTable.size() || !usable(factor) || factor == 0)
            return recordingFailure();
        TraceDescriptor& d = rec.traces[static_cast<std::size_t>(t)].descriptor;
        d.kindFlag = kind_flag::Normal;
        d.secondsPerDivision = kFrameSecondsPerDivision;
        d.secondsPerPoint = kFrameSecondsPerDivision / static_cast<double>(kRecFrameBlockLength);
        d.unitsPerDivision = factor * (kFrameRangeTable[rangeIndex] / 4);
        d.gain = d.unitsPerDivision / kRawPerDivision;
        d.position = kCentrePosition;
        d.offset = 0;
        d.unit = current::fieldText(header.subspan(8, 4), kUnitMaxChars);
        d.comment = comment;
        d.coupling = *h.i16At(6, Order::Little);
        present[static_cast<std::size_t>(t)] = true;
        ++presentCount;
        headerAt += kChannelHeaderBytes;
    }
    if (presentCount == 0) return recordingFailure();

    const std::size_t frameBytes = 4 * presentCount;
    const std::size_t frames = std::min((file.size() - headerAt) / frameBytes, kRecMaxFrames);
    std::array<std::vector<bool>, kSlotCount> gaps;
    for (int t = 0; t < kSlotCount; ++t) {
        if (!present[static_cast<std::size_t>(t)]) continue;
        rec.traces[static_cast<std::size_t>(t)].samples = DoubleSamples(frames);
        gaps[static_cast<std::size_t>(t)].assign(frames, false);
    }
    std::size_t at = headerAt;
    for (std::size_t j = 0; j < frames; ++j) {
        for (int t = 0; t < kSlotCount; ++t) {
            if (!present[static_cast<std::size_t>(t)]) continue;
            auto& trace = rec.traces[static_cast<std::size_t>(t)];
            const std::uint32_t bits = *r.u32At(at, Order::Little);
            at += 4;
            auto& samples = std::get<DoubleSamples>(trace.samples);
            if (bits == kGapBits) {
                gaps[static_cast<std::size_t>(t)][j] = true;
                continue;
            }
            samples[j] = static_cast<double>(std::bit_cast<float>(bits)) / trace.descriptor.gain;
        }
    }
    for (int t = 0; t < kSlotCount; ++t) {
        if (!present[static_cast<std::size_t>(t)]) continue;
        auto& trace = rec.traces[static_cast<std::size_t>(t)];
        trace.descriptor.pointCount = static_cast<std::int32_t>(frames);
        fillGaps(std::get<DoubleSamples>(trace.samples), gaps[static_cast<std::size_t>(t)]);
    }

    RecorderTime time;
    time.startTime = startTime;
    time.blockTime =
        static_cast<std::int32_t>(static_cast<std::int64_t>(startTime) +
                                  static_cast<std::int64_t>(kRecFrameSeconds * static_cast<double>(frames)));
    time.thirdTime = startTime;
    time.sampleTotal = static_cast<double>(frames);
    time.blockLength = kRecFrameBlockLength;
    rec.times.push_back(time);
    return out;
}

RecordingResult dvDRL9676_TransformRecData(std::span<const std::uint8_t> file, int kind) {
    const BlockLayout& layout = kind == recorder_kind::Long ? kLongLayout : kShortLayout;
    std::size_t dataAt = 0;
    if (const auto h = find(file, kRecHeaderSearchBytes, layout.header)) dataAt = *h + layout.header.size();
    const std::size_t needed =
        layout.records * kTimeRecordBytes + kBlockChannels * (kBlockHeaderBytes + layout.blockBytes);
    if (file.size() < dataAt || file.size() - dataAt < needed) return recordingFailure();
    const auto data = file.subspan(dataAt, needed);
    ByteReader r(data);

    RecordingResult out;
    Recording& rec = out.recording;
    rec.kind = kind;
    rec.times.resize(layout.records);
    for (std::size_t i = 0; i < layout.records; ++i) {
        const std::size_t at = i * kTimeRecordBytes;
        RecorderTime& t = rec.times[i];
        t.startTime = *r.i32At(at, Order::Big);
        t.blockTime = *r.i32At(at + 4, Order::Big);
        t.thirdTime = *r.i32At(at + 8, Order::Big);
        t.sampleTotal = *r.f64At(at + 16, Order::Big);
        t.blockLength = *r.i32At(at + 24, Order::Big);
        t.further = {*r.i32At(at + 28, Order::Big), *r.u16At(at + 32, Order::Big),
                     *r.u16At(at + 34, Order::Big), *r.i32At(at + 36, Order::Big)};
    }
    const std::int32_t firstBlockLength = rec.times.front().blockLength;
    const std::size_t points = layout.blockBytes / 4;

    std::size_t at = layout.records * kTimeRecordBytes;
    for (int c = 0; c < kBlockChannels; ++c, at += kBlockHeaderBytes + layout.blockBytes) {
        Trace& trace = rec.traces[static_cast<std::size_t>(c)];
        TraceDescriptor& d = trace.descriptor;
        d.pointCount = static_cast<std::int32_t>(points);
        d.kindFlag = kind_flag::Normal;
        const std::int16_t duration = *r.i16At(at + 2, Order::Big);
        // A block without a known duration has no time base and is not shown; the next block
        // still starts after its samples.
        if (duration < 0 || duration >= kRecDurationCount) continue;
        const double factor = *r.f32At(at + 4, Order::Big);
        const double stored = *r.f64At(at + 12, Order::Big);
        const std::int16_t rangeIndex = *r.i16At(at + 22, Order::Big);
        if (rangeIndex < 0 || static_cast<std::size_t>(rangeIndex) >= kBlockRangeTable.size() ||
            !usable(factor) || factor == 0 || !usable(stored))
            return recordingFailure();
        d.secondsPerDivision = kDurationTable[static_cast<std::size_t>(duration)];
        d.secondsPerPoint = d.secondsPerDivision / static_cast<double>(points);
        if (firstBlockLength == 500) d.secondsPerPoint *= 100;
        if (firstBlockLength == 250) d.secondsPerPoint *= 10;
        d.unitsPerDivision = kBlockRangeTable[static_cast<std::size_t>(rangeIndex)] * factor;
        d.gain = d.unitsPerDivision / kRawPerDivision;
        const double position = kCentrePosition + kRawPerDivision * stored / kRecorderPositionUnits;
        if (!(std::abs(position) < 2e9)) return recordingFailure();
        d.position = static_cast<std::int32_t>(position);
        d.offset = stored / kRecorderPositionUnits * d.unitsPerDivision;
        d.unit = current::fieldText(data.subspan(at + 30, 4), kUnitMaxChars);
        DoubleSamples samples(points);
        // The block lies inside `data` (checked above): its words are read directly.
        const std::uint8_t* word = data.data() + at + kBlockHeaderBytes;
        for (std::size_t i = 0; i < points; ++i, word += 4)
            samples[i] = current::decode20(static_cast<std::uint32_t>(word[0]) << 24 |
                                           static_cast<std::uint32_t>(word[1]) << 16 |
                                           static_cast<std::uint32_t>(word[2]) << 8 | word[3]);
        trace.samples = std::move(samples);
    }
    return out;
}

RecordingResult dvDRL9676_FileRecToGraph(const std::filesystem::path& path, int kind,
                                         std::int32_t startTime) {
    // One read of at most the largest recording.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return recordingFailure();
    const auto size = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
    std::vector<std::uint8_t> bytes(std::min(size, kRecMaxFileBytes));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return recordingFailure();
    const std::span<const std::uint8_t> file(bytes);
    return kind == recorder_kind::Frames ? dvKT2xxx_TransformRecData(file, startTime)
                                         : dvDRL9676_TransformRecData(file, kind);
}

} // namespace vk::files
