/*
 * Brings instrument settings records of several sizes and byte orders into one fixed little-endian
 * layout, then reads typed values from it. A record is first classified by a "#4" marker or by its
 * size, unless the caller names the variant. Full-layout records are copied into a zeroed buffer
 * and byte-swapped there; smaller ones are laid in field by field from their own offsets, the
 * handheld one after a swap of its own. The readers and the volts and seconds helpers at the end
 * then work on that layout without regard to the source, except for the mode word, whose coding
 * depends on the variant.
 */
#include "instrument/settings_record/settings_record.h"

#include "platform/bytes/byte_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vk::instrument::settings {

namespace {

// One run of converted fields: offset, count, width in bytes.
struct FieldRun {
    // Fields of a run follow each other without gaps: {4, 4, 2} covers bytes 4 to 11 as four
    // 16-bit fields.
    std::uint16_t offset;
    std::uint8_t count;
    std::uint8_t width;
};

// The converted fields of the full record.
constexpr FieldRun kFullFields[] = {
    {0, 1, 4},    {4, 4, 2},    {12, 1, 4},   {16, 7, 2},   {32, 1, 4},    {36, 1, 2},   {40, 1, 4},
    {44, 1, 2},   {48, 1, 4},   {52, 1, 2},   {56, 1, 4},   {60, 1, 2},    {64, 1, 4},   {68, 1, 2},
    {76, 1, 2},   {80, 2, 4},   {92, 3, 2},   {100, 1, 4},  {104, 8, 2},   {120, 2, 4},  {128, 8, 2},
    {144, 2, 4},  {152, 3, 2},  {164, 1, 2},  {184, 8, 4},  {220, 8, 2},   {238, 5, 2},  {648, 4, 4},
    {680, 2, 4},  {688, 2, 2},  {692, 1, 4},  {696, 1, 2},  {732, 1, 2},   {736, 4, 4},  {752, 1, 2},
    {756, 2, 4},  {764, 2, 2},  {768, 2, 4},  {776, 1, 2},  {780, 4, 4},   {796, 2, 2},  {800, 3, 4},
    {816, 1, 4},  {824, 1, 2},  {828, 8, 4},  {860, 10, 2}, {884, 1, 4},   {888, 4, 2},  {896, 1, 4},
    {900, 5, 2},  {912, 1, 4},  {960, 10, 4}, {1000, 1, 2}, {1162, 4, 2},  {1244, 2, 2}, {1300, 4, 2},
    {1308, 4, 4}, {1328, 2, 4}, {1336, 1, 2}, {1340, 1, 4}, {1346, 15, 2}, {1464, 8, 2}, {1516, 1, 4},
    {1628, 1, 4}, {1632, 1, 2},
};

// The converted fields of the handheld record.
constexpr FieldRun kHandheldFields[] = {
    {0, 1, 4},   {4, 4, 2},   {12, 1, 4},  {16, 5, 2},  {28, 1, 4},  {32, 1, 2},  {36, 1, 4},  {40, 1, 2},
    {44, 1, 4},  {48, 1, 2},  {56, 1, 2},  {60, 2, 4},  {72, 4, 2},  {80, 2, 4},  {88, 5, 2},  {100, 1, 4},
    {104, 3, 2}, {120, 4, 4}, {140, 4, 2}, {150, 2, 2}, {156, 2, 4}, {164, 2, 2}, {168, 1, 4}, {172, 1, 2},
    {192, 1, 2}, {196, 3, 4}, {208, 1, 2}, {212, 2, 4}, {220, 2, 2}, {224, 2, 4}, {232, 1, 2}, {236, 2, 4},
    {244, 2, 2}, {248, 3, 4}, {260, 1, 2}, {264, 4, 4}, {280, 8, 2}, {296, 1, 4}, {300, 5, 2}, {352, 4, 4},
    {368, 1, 2}, {450, 2, 2}, {480, 8, 2}, {498, 4, 2},
};

// Counts single fields, not runs, at compile time for the assertions below.
constexpr int fieldCount(std::span<const FieldRun> runs) {
    int n = 0;
    for (const auto& r : runs)
        n += r.count;
    return n;
}
// Guards the tables against a lost or altered count. It can't notice a wrong offset, so check
// offsets by hand when editing a run.
static_assert(fieldCount(kFullFields) == 194);
static_assert(fieldCount(kHandheldFields) == 108);

// Reversing is its own inverse, so a record must pass through here exactly once: a second call
// restores the source order.
void convert(std::span<std::uint8_t> record, std::span<const FieldRun> runs) {
    for (const auto& run : runs) {
        for (std::size_t i = 0; i < run.count; ++i) {
            const std::size_t at = run.offset + i * run.width;
            // Both tables list their runs by ascending offset, so once a field doesn't fit, no
            // later one can, and stopping here loses nothing.
            if (at + run.width > record.size()) return;
            // A 4-byte field 00 00 01 F4 becomes F4 01 00 00, which reads as 500 in little-endian
            // order.
            std::reverse(record.begin() + at, record.begin() + at + run.width);
        }
    }
}

// Lays fields of a little-endian source record into the full layout; reads past the source's
// end leave the target zero.
class LayIn {
public:
    explicit LayIn(std::span<const std::uint8_t> source) : src_(source) { out_.fill(0); }

    // A field is copied whole or not at all; one that straddles the end of the source stays zero.
    // Only the source range is checked, so the target offset and width must fit the full layout.
    void copy(std::size_t to, std::size_t from, std::size_t width) {
        if (from + width <= src_.size()) std::memcpy(out_.data() + to, src_.data() + from, width);
    }
    // count channel values of width bytes, target stride toStride, source stride fromStride.
    void copyChannels(std::size_t to, std::size_t from, std::size_t width, int count, std::size_t toStride,
                      std::size_t fromStride) {
        for (int k = 0; k < count; ++k)
            copy(to + k * toStride, from + k * fromStride, width);
    }
    // Writes the low byte first by shifting, so the result doesn't depend on the byte order of the
    // host.
    void setU16(std::size_t to, std::uint16_t v) {
        out_[to] = static_cast<std::uint8_t>(v);
        out_[to + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void setI32(std::size_t to, std::int32_t v) {
        // The shifts work on the unsigned form, so a negative value keeps its two's complement
        // bytes: -1 is stored as FF FF FF FF.
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            out_[to + i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
    // An empty result means the source ends before the field, which lets the caller tell a missing
    // value from a stored 0.
    std::optional<std::uint16_t> u16(std::size_t from) const {
        return bytes::ByteReader(src_).u16At(from, bytes::Order::Little);
    }
    // A displayed flag stored as one signed byte, widened to the layout's 4-byte field.
    void widenByte(std::size_t to, std::size_t from) {
        // The cast to a signed byte extends the sign: 0xFF is stored as -1, not 255.
        if (from < src_.size()) setI32(to, static_cast<std::int8_t>(src_[from]));
    }
    const Layout& result() const { return out_; }

private:
    std::span<const std::uint8_t> src_;
    Layout out_{};
};

// The fields every smaller record lays in the same way, at its own source offsets.
struct CommonSources {
    // Callers fill this with a positional brace list, so the order of the members is part of the
    // contract: swapping two of them would silently map fields to the wrong offsets.
    std::size_t minMax, modeWord, units, offsetFactors, voltIndexes, triggerSource, triggerLevels,
        bandwidthLimits;
};

// The source offsets up to the positions at 22 are shared by the three smaller records; those
// after them come from the caller. With two channels, the third and fourth slots of each array
// stay zero.
void layCommon(LayIn& l, const CommonSources& s, int channels) {
    using namespace offset;
    l.copy(kStopped, 8, 2);
    l.copy(kTimeBase, 10, 2);
    l.copy(kTriggerDelay, 12, 4);
    l.copy(kTriggerMode, 18, 2);
    l.copy(kChannelConfiguration, 20, 2);
    l.copyChannels(kPositions, 22, 2, channels, 2, 2);
    l.copy(kMinMax, s.minMax, 2);
    l.copy(kModeWord, s.modeWord, 2);
    l.copyChannels(kUnits, s.units, 4, channels, 4, 4);
    l.copyChannels(kOffsetFactors, s.offsetFactors, 4, channels, 4, 4);
    l.copyChannels(kVoltIndexes, s.voltIndexes, 2, channels, 2, 2);
    l.copy(kTriggerSource, s.triggerSource, 2);
    l.copyChannels(kTriggerLevels, s.triggerLevels, 2, channels, 2, 2);
    l.copyChannels(kBandwidthLimits, s.bandwidthLimits, 4, channels, 4, 4);
}

// Offsets of channel k's entry fields in the full layout (entry 0 is not read).
constexpr std::size_t displayedAt(int k) {
    // The extra 8 skips entry 0, so channel 0 is at 40 and channel 3 at 64, each with its coupling
    // 4 bytes further on.
    return offset::kChannelEntries + 8 + 8 * k;
}
constexpr std::size_t couplingAt(int k) {
    return displayedAt(k) + 4;
}

// Bytes past 1640 are dropped and a short record is padded with zeros, which the swap leaves
// unchanged. The swap runs on the copy, so the caller's bytes are not modified.
Layout layInFull(std::span<const std::uint8_t> bytes) {
    Layout out{};
    std::memcpy(out.data(), bytes.data(), std::min(bytes.size(), out.size()));
    LireDatabase(out);
    return out;
}

} // namespace

// A bare 1232-byte record is not recognised here and gives Unknown; Variant::Pavona has to be
// named by the caller of fromVariant.
Variant variantOfSize(std::size_t size) {
    switch (size) {
    case kFullSize:
        return Variant::Full;
    case kCutSize:
        return Variant::Cut;
    case kExtendedSize:
    case kExtendedSize2:
        return Variant::Extended;
    case kHandheldSize:
        return Variant::Handheld;
    case kQuillavenSize:
        return Variant::Quillaven;
    case kPavonaFileSize:
        return Variant::PavonaFile;
    default:
        return Variant::Unknown;
    }
}

namespace {
// Both marker characters must lie inside the search span, so the last start that can be found is
// byte 48.
std::optional<std::size_t> blockStart(std::span<const std::uint8_t> bytes) {
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                                std::min(bytes.size(), kBlockSearchSpan));
    const auto at = head.find("#4");
    if (at == std::string_view::npos) return std::nullopt;
    return at;
}
} // namespace

// The marker is tested before the size, so it wins even when the length equals that of a bare
// record.
Variant variantOfFile(std::span<const std::uint8_t> bytes) {
    if (blockStart(bytes)) return Variant::Block;
    return variantOfSize(bytes.size());
}

void LireDatabase(std::span<std::uint8_t> record) {
    convert(record, kFullFields);
}

void LireDatabaseLE(std::span<std::uint8_t> record) {
    convert(record, kHandheldFields);
}

Layout layInPavona(std::span<const std::uint8_t> record) {
    using namespace offset;
    LayIn l(record);
    l.copy(kAccumulation, 6, 2);
    layCommon(l, {100, 102, 114, 148, 168, 740, 742, 828}, 4);
    for (int k = 0; k < 4; ++k) {
        // Source entries are 4 bytes apart and target entries 8: the flag byte of channel 1 at 40
        // goes to the 4-byte field at 48.
        l.widenByte(displayedAt(k), 36 + 4 * k);
        l.copy(couplingAt(k), 38 + 4 * k, 2);
    }
    // Not read from the record: 15 makes inputMask() report four physical inputs and leaves
    // timerCode() at 0.
    l.setU16(kHardwareConfiguration, 15);
    l.copyChannels(kColours, 892, 2, 4, 2, 2);
    l.copy(kPulseWidth, 928, 4);
    l.copy(kPulseComparison, 934, 2);
    l.copy(kTriggerType, 936, 2);
    l.copyChannels(kTriggerCouplings, 938, 2, 4, 2, 2);
    l.copyChannels(kTriggerSlopes, 946, 2, 4, 2, 2);
    l.copyChannels(kNoiseRejections, 954, 2, 4, 2, 2);
    l.copy(kPulseWindow, 964, 4);
    return l.result();
}

Layout layInQuillaven(std::span<const std::uint8_t> record) {
    using namespace offset;
    LayIn l(record);
    layCommon(l, {124, 126, 138, 164, 180, 664, 666, 760}, 2);
    for (int k = 0; k < 2; ++k) {
        l.widenByte(displayedAt(k), 34 + 4 * k);
        l.copy(couplingAt(k), 36 + 4 * k, 2);
    }
    // Not read from the record: 3 marks channels 0 and 1 as physical inputs and leaves timerCode()
    // at 0.
    l.setU16(kHardwareConfiguration, 3);
    // The colours are constants for this record, written for all four slots although only two
    // channels are laid in.
    constexpr std::uint16_t kColoursFixed[] = {6, 7, 1, 5};
    for (int k = 0; k < 4; ++k)
        l.setU16(kColours + 2 * k, kColoursFixed[k]);
    l.copy(kPulseWidth, 948, 4);
    l.copy(kPulseComparison, 952, 2);
    l.copy(kTriggerType, 954, 2);
    l.copyChannels(kTriggerCouplings, 956, 2, 2, 2, 2);
    l.copyChannels(kTriggerSlopes, 962, 2, 2, 2, 2);
    // The record counts noise levels from 1; a stored 0 (no level) falls back to 0.
    for (int k = 0; k < 2; ++k)
        if (const auto v = l.u16(968 + 2 * k)) l.setU16(kNoiseRejections + 2 * k, *v > 0 ? *v - 1 : 0);
    l.copy(kPulseWindow, 988, 4);
    return l.result();
}

Layout layInHandheld(std::span<const std::uint8_t> convertedRecord) {
    using namespace offset;
    LayIn l(convertedRecord);
    // The unit texts at 110 to 117 lie in no run of the handheld table, so the earlier swap has
    // left their characters in reading order.
    layCommon(l, {104, 106, 110, 128, 140, 280, 282, 360}, 2);
    for (int k = 0; k < 2; ++k) {
        // The flag already has 4 bytes in this record, so it is copied rather than widened.
        l.copy(displayedAt(k), 36 + 8 * k, 4);
        l.copy(couplingAt(k), 40 + 8 * k, 2);
    }
    l.setU16(kHardwareConfiguration, 3);
    constexpr std::uint16_t kColoursFixed[] = {4, 2, 1, 5};
    for (int k = 0; k < 4; ++k)
        l.setU16(kColours + 2 * k, kColoursFixed[k]);
    l.copy(kTriggerType, 482, 2);
    l.copyChannels(kTriggerCouplings, 484, 2, 2, 2, 2);
    l.copyChannels(kTriggerSlopes, 488, 2, 2, 2, 2);
    l.copyChannels(kNoiseRejections, 492, 2, 2, 2, 2);
    l.copy(kLineSlope, 498, 2);
    l.copy(kLineCoupling, 500, 2);
    l.copy(kLineNoise, 502, 2);
    return l.result();
}

// Taking long long lets unsigned 16-bit and signed 32-bit fields arrive unchanged, so a negative
// value is seen as such. The fallback is returned without a check against count.
int indexOr(long long value, int count, int fallback) {
    return value >= 0 && value < count ? static_cast<int>(value) : fallback;
}

Mode decodeMode(std::uint16_t word, bool bitCoded) {
    Mode m;
    if (!bitCoded) {
        // In the nibble coding 0x12 means mode 2 with persistence; low nibbles 7 to 15 name no
        // mode.
        const int mode = word & 0x0F;
        m.mode = mode < domain::kModes ? mode : kUnknownMode;
        m.persistence = (word & 0x10) != 0;
        return m;
    }
    // These two words are matched whole before the split below, which would otherwise read 0x81 as
    // mode 3 with added function 1.
    switch (word) {
    case 0x81:
        m.mode = 4;
        return m;
    case 0x82:
        m.mode = 5;
        return m;
    default:
        break;
    }
    m.addedFunction = word & 0x0F;
    // The mask keeps all the high bits, so exactly one mode bit must be set: 0x22 gives mode 1
    // with added function 2, while 0x30 matches no case and is unknown.
    switch (word & ~0x0Fu) {
    case 0x10:
        m.mode = 0;
        break;
    case 0x20:
        m.mode = 1;
        break;
    case 0x40:
        m.mode = 2;
        break;
    case 0x80:
        m.mode = 3;
        break;
    case 0x8000:
        m.mode = 6;
        break;
    default:
        m.mode = kUnknownMode;
        break;
    }
    // An added function of 4 or more is dropped, but the mode is kept: 0x15 gives mode 0 with
    // none.
    if (m.addedFunction >= domain::kAddedFunctions) m.addedFunction = 0;
    return m;
}

// The start is clamped to the end of the bytes, so a file that stops within the length digits
// yields a zeroed record instead of an invalid subspan.
std::optional<SettingsRecord> SettingsRecord::fromFile(std::span<const std::uint8_t> bytes) {
    if (const auto at = blockStart(bytes)) {
        // "#4" and four length digits; the digits are not checked, the record follows them.
        const std::size_t start = std::min(bytes.size(), *at + 6);
        return SettingsRecord(Variant::Block, layInFull(bytes.subspan(start)));
    }
    return fromVariant(bytes, variantOfSize(bytes.size()));
}

std::optional<SettingsRecord> SettingsRecord::fromVariant(std::span<const std::uint8_t> bytes,
                                                          Variant variant) {
    switch (variant) {
    case Variant::Full:
    case Variant::Cut:
    case Variant::Extended:
    case Variant::Block:
        return SettingsRecord(variant, layInFull(bytes));
    case Variant::Handheld: {
        // The swap works in place, so it needs a writable copy, and it must come before the
        // lay-in, which reads little-endian fields.
        std::array<std::uint8_t, kHandheldSize> converted{};
        std::memcpy(converted.data(), bytes.data(), std::min(bytes.size(), converted.size()));
        LireDatabaseLE(converted);
        return SettingsRecord(variant, layInHandheld(converted));
    }
    case Variant::Quillaven:
        return SettingsRecord(variant, layInQuillaven(bytes));
    case Variant::Pavona:
        return SettingsRecord(variant, layInPavona(bytes));
    case Variant::PavonaFile:
        // A file no longer than its header is laid in as an empty record: all zero but for the
        // fixed hardware configuration.
        return SettingsRecord(variant, layInPavona(bytes.size() > kPavonaHeaderSize
                                                       ? bytes.subspan(kPavonaHeaderSize)
                                                       : std::span<const std::uint8_t>{}));
    case Variant::Unknown:
        break;
    }
    return std::nullopt;
}

// A read that would pass the end of the layout gives 0, here and in the three readers below.
std::uint16_t SettingsRecord::u16(std::size_t at) const {
    return bytes::ByteReader(layout_).u16At(at, bytes::Order::Little).value_or(0);
}
std::int16_t SettingsRecord::i16(std::size_t at) const {
    return bytes::ByteReader(layout_).i16At(at, bytes::Order::Little).value_or(0);
}
std::uint32_t SettingsRecord::u32(std::size_t at) const {
    return bytes::ByteReader(layout_).u32At(at, bytes::Order::Little).value_or(0);
}
std::int32_t SettingsRecord::i32(std::size_t at) const {
    return bytes::ByteReader(layout_).i32At(at, bytes::Order::Little).value_or(0);
}

// The range check is needed because k = 4 would still fall inside the layout, at byte 72, and
// return unrelated bytes as a channel.
ChannelEntry SettingsRecord::channel(int k) const {
    if (k < 0 || k > 3) return {};
    return {i32(displayedAt(k)), u16(couplingAt(k))};
}

// The same word can differ by variant: 0x10 is mode 0 with persistence in a full record, but plain
// mode 0 in an extended one. Extended words up to 15 keep the nibble coding.
Mode SettingsRecord::mode() const {
    const std::uint16_t word = modeWord();
    const bool bitCoded = variant_ == Variant::Pavona || variant_ == Variant::PavonaFile ||
                          (variant_ == Variant::Extended && word > 15);
    return decodeMode(word, bitCoded);
}

std::string SettingsRecord::unit(int k) const {
    if (k < 0 || k > 3) return {};
    bytes::ByteReader r(layout_);
    r.seek(offset::kUnits + 4 * k);
    return r.text(4).value_or(std::string{});
}

float SettingsRecord::offsetFactor(int k) const {
    if (k < 0 || k > 3) return 0;
    return bytes::ByteReader(layout_).f32At(offset::kOffsetFactors + 4 * k, bytes::Order::Little).value_or(0);
}

namespace {
// An empty table gives 0, since even the fallback entry 0 would not exist. The count is the
// smaller of the table size and the domain, so a short table is never read past its end.
double voltsPerDivision(const SettingsRecord& r, int k, std::span<const double> cmdVolt) {
    if (cmdVolt.empty()) return 0;
    const int count = static_cast<int>(std::min<std::size_t>(cmdVolt.size(), domain::kVoltIndexes));
    return cmdVolt[indexOr(r.voltIndex(k), count)];
}
} // namespace

// With 2 V per division, position 50 and P = 25 this gives 2 * 50 / 25 = 4 V. P must not be zero.
double offsetVolts(const SettingsRecord& r, int k, std::span<const double> cmdVolt, double P) {
    return voltsPerDivision(r, k, cmdVolt) * r.position(k) / P;
}

double triggerLevelVolts(const SettingsRecord& r, int k, std::span<const double> cmdVolt, double P) {
    return r.triggerLevel(k) / P * voltsPerDivision(r, k, cmdVolt);
}

// A delay of 2500 samples at 1 ms per division and S = 5000 gives 0.5 ms. S must not be zero.
double triggerDelaySeconds(const SettingsRecord& r, double secondsPerDivision, double S) {
    return r.triggerDelay() * secondsPerDivision / S;
}

} // namespace vk::instrument::settings
