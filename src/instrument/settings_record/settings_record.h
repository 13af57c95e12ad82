#pragma once
// `SettingsRecord`: the current family's binary settings block (the reply to "SYST:SET?" and the
// content of a .cfg setup file) in every size variant, converted into one layout.
//
// The working layout is the full 1640-byte record with every converted field in little-endian
// order: `LireDatabase` / `LireDatabaseLE` turn the big-endian variants into it field by field,
// and the smaller records (572, 1208, 1232 bytes) are laid into a zeroed buffer of it. Fields are
// then read with explicit little-endian reads through the bounds-checked byte reader. Pure code:
// no UI, no I/O.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vk::instrument::settings {

inline constexpr std::size_t kFullSize = 1640;       // the full record
inline constexpr std::size_t kCutSize = 1384;        // the full layout cut after byte 1383
inline constexpr std::size_t kExtendedSize = 1784;   // the full layout and 144 bytes not read
inline constexpr std::size_t kExtendedSize2 = 1808;  // handled as kExtendedSize
inline constexpr std::size_t kHandheldSize = 572;    // handheld model 805, big-endian
inline constexpr std::size_t kQuillavenSize = 1208;  // little-endian
inline constexpr std::size_t kPavonaSize = 1232;     // little-endian
inline constexpr std::size_t kPavonaFileSize = 1360; // a 128-byte header, then the 1232-byte record
inline constexpr std::size_t kPavonaHeaderSize = 128;
// The block form is recognised by "#4" within the first bytes of the file.
inline constexpr std::size_t kBlockSearchSpan = 50;

enum class Variant {
    Full,       // 1640 bytes
    Cut,        // 1384 bytes
    Extended,   // 1784 or 1808 bytes
    Handheld,   // 572 bytes
    Quillaven,  // 1208 bytes
    Pavona,     // the bare 1232-byte record
    PavonaFile, // 1360 bytes
    Block,      // optional text, "#4", four length digits, then the full record
    Unknown,
};

// The variant of a record given its bytes: the block form when "#4" occurs in the first 50
// bytes, otherwise by its size.
Variant variantOfFile(std::span<const std::uint8_t> bytes);
// The variant of a bare record of this size (Unknown for any other size).
Variant variantOfSize(std::size_t size);

// Converts a full-layout record (1640 bytes, or a 1384- or 1784-byte one read into a 1640-byte
// buffer) from big-endian to the working little-endian order, in place. Bytes outside the
// converted fields (the unit texts among them) are left as they are. A shorter buffer is
// converted as far as it holds whole fields.
void LireDatabase(std::span<std::uint8_t> record);
// The same for the 572-byte handheld record (big-endian despite the name).
void LireDatabaseLE(std::span<std::uint8_t> record);

// The 1640 layout, little-endian.
using Layout = std::array<std::uint8_t, kFullSize>;

// The smaller records laid into a zeroed full layout (channel arrays: 4 channels from the Pavona
// record, 2 from the other two). The Quillaven and Pavona records are little-endian and copied
// as they stand; the handheld record must already be converted by LireDatabaseLE. Fields beyond
// the end of a short source stay zero.
Layout layInPavona(std::span<const std::uint8_t> record);
Layout layInQuillaven(std::span<const std::uint8_t> record);
Layout layInHandheld(std::span<const std::uint8_t> convertedRecord);

// Field offsets in the full layout.
namespace offset {
inline constexpr std::size_t kChecksum = 0;
inline constexpr std::size_t kAccumulation = 6;
inline constexpr std::size_t kStopped = 8;
inline constexpr std::size_t kTimeBase = 10;
inline constexpr std::size_t kTriggerDelay = 12;
inline constexpr std::size_t kTriggerMode = 18;
inline constexpr std::size_t kChannelConfiguration = 20;
inline constexpr std::size_t kPositions = 22;      // i2 x 4
inline constexpr std::size_t kChannelEntries = 32; // 8 x 5, entry 0 not read
inline constexpr std::size_t kMinMax = 152;
inline constexpr std::size_t kModeWord = 154;
inline constexpr std::size_t kUnits = 166;         // 4 x 4 characters
inline constexpr std::size_t kOffsetFactors = 200; // f4 x 4
inline constexpr std::size_t kVoltIndexes = 220;   // u2 x 4
inline constexpr std::size_t kTriggerSource = 860;
inline constexpr std::size_t kTriggerLevels = 862;   // i2 x 4
inline constexpr std::size_t kBandwidthLimits = 976; // i4 x 4
inline constexpr std::size_t kHardwareConfiguration = 1244;
inline constexpr std::size_t kColours = 1300; // u2 x 4
inline constexpr std::size_t kDelayTicks = 1328;
inline constexpr std::size_t kEventCount = 1332;
inline constexpr std::size_t kTvStandard = 1336;
inline constexpr std::size_t kPulseWidth = 1340;
inline constexpr std::size_t kPulseComparison = 1346;
inline constexpr std::size_t kTvLine = 1348;
inline constexpr std::size_t kTriggerType = 1350;
inline constexpr std::size_t kTriggerCouplings = 1352; // u2 x 4
inline constexpr std::size_t kTriggerSlopes = 1360;    // u2 x 4
inline constexpr std::size_t kNoiseRejections = 1368;  // u2 x 4
inline constexpr std::size_t kLineSlope = 1464;
inline constexpr std::size_t kExtSlope = 1466;
inline constexpr std::size_t kLineCoupling = 1468;
inline constexpr std::size_t kExtCoupling = 1470;
inline constexpr std::size_t kLineNoise = 1472;
inline constexpr std::size_t kExtNoise = 1474;
inline constexpr std::size_t kPulseWindow = 1516;
inline constexpr std::size_t kPersistencePalette = 1628;
inline constexpr std::size_t kPersistenceTime = 1632;
} // namespace offset

// How many values each indexed field may take (its labels or table entries).
namespace domain {
inline constexpr int kVoltIndexes = 17;
inline constexpr int kTimeBaseIndexes = 35;
inline constexpr int kInputCouplings = 3;
inline constexpr int kBandwidthLimits = 4;
inline constexpr int kTriggerModes = 4;
inline constexpr int kTriggerSources = 7;
inline constexpr int kTriggerTypes = 6;
inline constexpr int kTriggerCouplings = 6;
inline constexpr int kSlopes = 2;
inline constexpr int kTvStandards = 2;
inline constexpr int kColours = 8;
inline constexpr int kPulseComparisons = 4;
inline constexpr int kModes = 7;
inline constexpr int kAddedFunctions = 4;
} // namespace domain

// An index field taken as an index: value when 0 <= value < count, else fallback.
int indexOr(long long value, int count, int fallback = 0);

// The mode word, decoded. Mode indexes: 0 Oscilloscope, 1 Recorder, 2 Analyser, 3 Multimeter,
// 4 Monitor, 5 Logger, 6 Home; added functions: 0 none, 1 Bus Analysis, 2 Eye Diagram, 3 Cumul.
struct Mode {
    int mode = 0;             // kUnknownMode when the word names no mode
    bool persistence = false; // nibble coding only
    int addedFunction = 0;    // bit coding only
};
inline constexpr int kUnknownMode = -1;
// bitCoded: the record is a Pavona one, or an extended one whose word is above 15.
Mode decodeMode(std::uint16_t word, bool bitCoded);

struct ChannelEntry {
    std::int32_t displayed = 0; // 0 off, 1 on
    std::uint16_t coupling = 0; // 0 AC, 1 DC, 2 GND
};

// A record in the working layout, with readers for the fields the program uses.
class SettingsRecord {
public:
    // From a record's bytes: the variant as the setup viewer finds it (block form or size).
    // nullopt for a size that is no variant; a short block form leaves the missing fields zero.
    static std::optional<SettingsRecord> fromFile(std::span<const std::uint8_t> bytes);
    // From a record's bytes taken as the given variant (the Control panel's read-back knows the
    // variant from the connected instrument). A record shorter than its variant leaves the
    // missing fields zero; nullopt for Unknown.
    static std::optional<SettingsRecord> fromVariant(std::span<const std::uint8_t> bytes, Variant variant);

    Variant variant() const { return variant_; }
    const Layout& layout() const { return layout_; }

    std::uint32_t checksum() const { return u32(offset::kChecksum); }
    std::uint16_t accumulationWord() const { return u16(offset::kAccumulation); }
    std::uint16_t stopped() const { return u16(offset::kStopped); }
    std::uint16_t timeBaseIndex() const { return u16(offset::kTimeBase); }
    std::int32_t triggerDelay() const { return i32(offset::kTriggerDelay); }
    std::uint16_t triggerMode() const { return u16(offset::kTriggerMode); }
    std::uint16_t channelConfiguration() const { return u16(offset::kChannelConfiguration); }
    std::int16_t position(int k) const { return i16(offset::kPositions + 2 * k); }
    ChannelEntry channel(int k) const; // k = 0 to 3 (entries 1 to 4)
    std::uint16_t minMax() const { return u16(offset::kMinMax); }
    std::uint16_t modeWord() const { return u16(offset::kModeWord); }
    Mode mode() const;
    std::string unit(int k) const; // 4 characters, cut at a NUL
    float offsetFactor(int k) const;
    std::uint16_t voltIndex(int k) const { return u16(offset::kVoltIndexes + 2 * k); }
    std::uint16_t triggerSource() const { return u16(offset::kTriggerSource); }
    std::int16_t triggerLevel(int k) const { return i16(offset::kTriggerLevels + 2 * k); }
    std::int32_t bandwidthLimit(int k) const { return i32(offset::kBandwidthLimits + 4 * k); }
    std::uint16_t hardwareConfiguration() const { return u16(offset::kHardwareConfiguration); }
    int inputMask() const { return hardwareConfiguration() & 0x0F; }
    int timerCode() const { return (hardwareConfiguration() >> 8) & 0x0F; }
    bool isPhysicalInput(int k) const { return (inputMask() >> k) & 1; }
    std::uint16_t colour(int k) const { return u16(offset::kColours + 2 * k); }
    std::uint32_t delayTicks() const { return u32(offset::kDelayTicks); }
    std::uint32_t eventCount() const { return u32(offset::kEventCount); }
    std::uint16_t tvStandard() const { return u16(offset::kTvStandard); }
    std::uint32_t pulseWidth() const { return u32(offset::kPulseWidth); }
    std::uint16_t pulseComparison() const { return u16(offset::kPulseComparison); }
    std::uint16_t tvLine() const { return u16(offset::kTvLine); }
    std::uint16_t triggerType() const { return u16(offset::kTriggerType); }
    std::uint16_t triggerCoupling(int k) const { return u16(offset::kTriggerCouplings + 2 * k); }
    std::uint16_t triggerSlope(int k) const { return u16(offset::kTriggerSlopes + 2 * k); }
    std::uint16_t noiseRejection(int k) const { return u16(offset::kNoiseRejections + 2 * k); }
    std::uint16_t lineSlope() const { return u16(offset::kLineSlope); }
    std::uint16_t extSlope() const { return u16(offset::kExtSlope); }
    std::uint16_t lineCoupling() const { return u16(offset::kLineCoupling); }
    std::uint16_t extCoupling() const { return u16(offset::kExtCoupling); }
    std::uint16_t lineNoise() const { return u16(offset::kLineNoise); }
    std::uint16_t extNoise() const { return u16(offset::kExtNoise); }
    std::uint32_t pulseWindow() const { return u32(offset::kPulseWindow); }
    std::uint32_t persistencePalette() const { return u32(offset::kPersistencePalette); }
    std::uint16_t persistenceTime() const { return u16(offset::kPersistenceTime); }

private:
    SettingsRecord(Variant variant, const Layout& layout) : variant_(variant), layout_(layout) {}
    std::uint16_t u16(std::size_t at) const;
    std::int16_t i16(std::size_t at) const;
    std::uint32_t u32(std::size_t at) const;
    std::int32_t i32(std::size_t at) const;

    Variant variant_;
    Layout layout_;
};

// Values derived from the record. P: position units per division; S: samples per division.
// The index fields go through indexOr (an out-of-domain volts index takes entry 0).
double offsetVolts(const SettingsRecord& r, int k, std::span<const double> cmdVolt, double P);
double triggerLevelVolts(const SettingsRecord& r, int k, std::span<const double> cmdVolt, double P);
double triggerDelaySeconds(const SettingsRecord& r, double secondsPerDivision, double S);

} // namespace vk::instrument::settings
