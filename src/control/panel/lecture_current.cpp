// The current family's read-back: its settings record, fetched into memory, checked whole and
// then laid into `SetUp`, the Control panel and the live view's colours.
#include "control/live_view_link.h"
#include "control/panel/control_panel_ids.h"
#include "control/panel/control_rules.h"
#include "control/panel/index_tables.h"
#include "control/panel/lecture_config.h"
#include "control/panel/trace_colours.h"
#include "instrument/drl9676/setup_save.h"
#include "instrument/instrument_globals.h"
#include "instrument/model_band.h"
#include "instrument/settings_record/settings_record.h"
#include "platform/message_numbers.h"
#include "platform/text/encoding.h"
#include "platform/ui/controls.h"
#include "shell/errors/popup_erreur.h"

#include <cmath>
#include <string>

namespace vk::control {

using namespace instrument;
namespace st = instrument::settings;

namespace {

// These numbers continue the channel indexes 0 to 3 in the trigger arrays of `SetUp`, so a trigger
// source can be used directly as an array index. They are also the values the trigger source ring
// gives to LINE, EXT and EXT/5.
constexpr int kLineSource = 4, kExtSource = 5, kExt5Source = 6;
constexpr int kSingle = 2;
constexpr unsigned kPersistenceBit = 0x10;
constexpr std::uint16_t kAccumulationModeWords[] = {0x13, 0x12};
// Both are counts, so the accepted values run from 0 to 1 and from 0 to 8.
constexpr int kPersistencePalettes = 2, kPersistenceTimes = 9;

// How a model's record is read: the layout it is decoded with, the fewest bytes accepted before
// decoding, and the number of channels checked and applied.
struct Shape {
    st::Variant variant;
    std::size_t minimumBytes;
    int channels;
};

// The first match wins, so the two flags take precedence over the model number. The last case
// reports four channels even for instruments with fewer, and applyChannels then uses the channel
// mask to switch off those not fitted.
Shape shapeOf(const InstrumentState& s) {
    if (s.pavonaIV) return {st::Variant::PavonaFile, st::kPavonaFileSize, 4};
    if (s.quillaven) return {st::Variant::Quillaven, st::kQuillavenSize, 2};
    if (s.modelNumber == model::k805) return {st::Variant::Handheld, st::kHandheldSize, 2};
    // Instruments that send the record cut after its first 1384 bytes leave the rest zero.
    return {st::Variant::Full, st::kCutSize, 4};
}

// The upper bound is excluded: with a count of 8, 7 passes and 8 fails. The wide parameter lets a
// large unsigned index arrive as a large positive number and be rejected, not wrap to a negative
// or small one.
bool within(long long v, int count) {
    return v >= 0 && v < count;
}

// Every index the record gives, checked before anything is applied.
bool indexesValid(const st::SettingsRecord& r, const InstrumentState& s, int n) {
    namespace d = st::domain;
    // With two channels, entries 3 and 4 are skipped because applyChannels does not use them
    // either.
    for (int k = 0; k < n; ++k) {
        if (!within(r.voltIndex(k), d::kVoltIndexes) || !within(r.channel(k).coupling, d::kInputCouplings) ||
            !within(r.bandwidthLimit(k), d::kBandwidthLimits) ||
            !within(r.triggerCoupling(k), d::kTriggerCouplings))
            return false;
    }
    // Colours are checked for four channels whatever n is, because applyColours looks up all four
    // in `CouleurTrace`.
    for (int k = 0; k < 4; ++k)
        if (!within(r.colour(k), d::kColours)) return false;
    if (!within(r.timeBaseIndex(), d::kTimeBaseIndexes) || !within(r.triggerSource(), d::kTriggerSources) ||
        !within(r.triggerMode(), d::kTriggerModes))
        return false;
    if (!within(r.lineCoupling(), d::kTriggerCouplings)) return false;
    // The external coupling counts just for the four-channel layouts, the same condition under
    // which applyChannels copies it.
    if (n == 4 && !within(r.extCoupling(), d::kTriggerCouplings)) return false;
    // Other models may hold out-of-range values here without being rejected, since
    // applyPersistence reads these two fields for the middle generation alone.
    if (s.middleGeneration && (!within(r.persistencePalette(), kPersistencePalettes) ||
                               !within(r.persistenceTime(), kPersistenceTimes)))
        return false;
    return true;
}

// The record's unit text: printable characters only (the record's bytes are Windows-1252).
std::string unitText(const std::string& raw) {
    std::string kept;
    for (const char c : raw) {
        // Where char is signed, a byte such as 0xB5 (the micro sign) would compare as negative and
        // be dropped. As unsigned it passes the filter and becomes two bytes in UTF-8, while 0x00
        // and 0x80 to 0x9F are removed.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F && !(b >= 0x80 && b < 0xA0)) kept += c;
    }
    return text::cp1252ToUtf8(kept);
}

// Zero, infinity and NaN all become 1, so the stored factor can be multiplied or divided by
// without spoiling a value.
double offsetFactorOr1(float f) {
    return std::isfinite(f) && f != 0 ? static_cast<double>(f) : 1.0;
}

void applyChannels(const st::SettingsRecord& r, InstrumentState& s, int n, int panel) {
    const auto& cmdVolt = instrumentGlobals().tables.cmdVolt;
    // Position and trigger level both count these units. With P = 25, a position of 50 at 0.5 V
    // per division gives 0.5 * 50 / 25 = 1 V, or 1000 mV. A P of zero or less gives 0 and avoids
    // the division.
    const double P = s.positionUnitsPerDivision;
    for (int k = 0; k < 2; ++k) {
        s.channelOn[static_cast<std::size_t>(k)] = r.channel(k).displayed != 0 ? 1 : 0;
        s.coupling[static_cast<std::size_t>(k)] = r.channel(k).coupling;
    }
    // The sense is reversed between the two sides: a zero slope in the record is stored as 1, any
    // other value as 0. The external and channel slopes below follow the same rule.
    s.triggerSlope[kLineSource] = r.lineSlope() == 0 ? 1 : 0;
    s.triggerCoupling[kLineSource] = r.lineCoupling();
    s.triggerNoiseReject[kLineSource] = r.lineNoise();
    if (n == 4) {
        for (int k = 2; k < 4; ++k) {
            s.channelOn[static_cast<std::size_t>(k)] = r.channel(k).displayed != 0 ? 1 : 0;
            s.coupling[static_cast<std::size_t>(k)] = r.channel(k).coupling;
        }
        // Mask 3 has bits 0 and 1 set (channels 1 and 2), mask 9 bits 0 and 3 (channels 1 and 4).
        // The other two are forced off whatever the record says, and this must come before the
        // loop below, which dims the rows by channelOn.
        if (s.channelMask == 3) s.channelOn[2] = s.channelOn[3] = 0;
        if (s.channelMask == 9) s.channelOn[1] = s.channelOn[2] = 0;
        // The record has one group of external settings, copied to both slots so that applyTrigger
        // finds them whichever external source is selected.
        for (const int src : {kExtSource, kExt5Source}) {
            s.triggerSlope[src] = r.extSlope() == 0 ? 1 : 0;
            s.triggerCoupling[src] = r.extCoupling();
            s.triggerNoiseReject[src] = r.extNoise();
        }
    }
    const auto& link = liveViewLink();
    for (int k = 0; k < n; ++k) {
        const auto ch = static_cast<std::size_t>(k);
        const double vpd = cmdVolt[r.voltIndex(k)];
        s.voltsPerDivision[ch] = vpd;
        s.verticalPosition[ch] = r.position(k);
        s.offset[ch] = P > 0 ? vpd * r.position(k) / P : 0;
        s.offsetMillivolts[ch] = s.offset[ch] * 1000;
        s.bandwidthLimit[ch] = r.bandwidthLimit(k);
        s.units[ch] = unitText(r.unit(k));
        s.offsetFactor[ch] = offsetFactorOr1(r.offsetFactor(k));
        s.triggerLevel[ch] = P > 0 ? r.triggerLevel(k) / P * vpd : 0;
        s.triggerSlope[ch] = r.triggerSlope(k) == 0 ? 1 : 0;
        s.triggerCoupling[ch] = r.triggerCoupling(k);
        s.triggerNoiseReject[ch] = r.noiseRejection(k);

        const bool on = s.channelOn[ch] != 0;
        ui::setValue(panel, cp::channelSwitch(k), on ? 1 : 0);
        // The channel switch is left out of this list, so a channel that is off can still be
        // turned on from the panel.
        for (const int c : {cp::range(k), cp::rangeTwin(k), cp::coupling(k), cp::bandwidth(k)})
            ui::setDimmed(panel, c, !on);
        // Called after the channel's scale, offset and trigger values are stored, so a live view
        // that reads `SetUp` in the callback finds the new ones.
        if (s.liveRun && link.channelChanged) link.channelChanged(k);
        // The record's index selects an entry of cmdVolt, while the rings have their own
        // numbering; going through the volts value converts one to the other.
        const int index = IndexVolt(kFamilyCurrent, vpd);
        ui::setValue(panel, cp::range(k), index);
        ui::setValue(panel, cp::rangeTwin(k), index);
        ui::setValue(panel, cp::coupling(k), s.coupling[ch]);
        ui::setValue(panel, cp::bandwidth(k), s.bandwidthLimit[ch]);
    }
}

void applyColours(const st::SettingsRecord& r, InstrumentState& s, int panel) {
    std::array<int, 4> indexes{};
    for (int k = 0; k < 4; ++k) {
        const auto ch = static_cast<std::size_t>(k);
        indexes[ch] = r.colour(k);
        s.channelColours[ch] = static_cast<std::int32_t>(CouleurTrace[static_cast<std::size_t>(indexes[ch])]);
        for (const int c :
             {cp::channelSwitch(k), cp::rangeTwin(k), cp::range(k), cp::coupling(k), cp::bandwidth(k)})
            ui::setTextColour(panel, c, static_cast<ui::Colour>(s.channelColours[ch]));
    }
    // This has to follow the loop, which has just given these two switches their trace colour.
    if (s.quillaven)
        for (int k = 0; k < 2; ++k)
            ui::setTextColour(panel, cp::channelSwitch(k), 0);
    // The callback receives the instrument's colour indexes, not the RGB values stored in
    // channelColours.
    if (const auto& f = liveViewLink().colourIndexesRead) f(indexes);
}

void applyTrigger(const st::SettingsRecord& r, InstrumentState& s, int panel) {
    const auto& g = instrumentGlobals();
    // Stored first because the trigger delay further down is scaled by it.
    s.timePerDivision = g.tables.cmdTimeBase[r.timeBaseIndex()];
    ui::setValue(panel, cp::TimeBase, static_cast<int>(r.timeBaseIndex()));
    ui::setValue(panel, cp::TimeBaseTwin, static_cast<int>(r.timeBaseIndex()));
    s.minMax = r.minMax();
    ui::setValue(panel, cp::MinMax, s.minMax != 0 ? 1 : 0);

    const int recordSource = r.triggerSource();
    // With mask 3 there is no channel 4, so on the middle generation a recorded source of 3 stands
    // for the external input and becomes 5. Elsewhere 3 remains channel 4.
    s.triggerSource =
        s.middleGeneration && s.channelMask == 3 && recordSource == 3 ? kExtSource : recordSource;
    ui::setValue(panel, cp::TriggerSource, s.triggerSource);
    ui::setDimmed(panel, cp::TriggerCoupling, s.triggerSource == kLineSource);
    // Sources 4 to 6 have no trace, so their arrow gets colour 0 and channelColours is not read
    // past its four entries.
    if (s.liveRun)
        if (const auto& f = liveViewLink().triggerArrowColour)
            f(s.triggerSource <= 3 ? s.channelColours[static_cast<std::size_t>(s.triggerSource)] : 0);
    const auto src = static_cast<std::size_t>(s.triggerSource);
    ui::setValue(panel, cp::TriggerSlope, s.triggerSlope[src]);
    ui::setValue(panel, cp::TriggerCoupling, s.triggerCoupling[src]);
    ui::setValue(panel, cp::NoiseReject, s.triggerNoiseReject[src] != 0 ? 1 : 0);
    s.triggerMode = r.triggerMode();
    ui::setValue(panel, cp::TriggerMode, s.triggerMode);

    // The delay is counted in record points and the record spans ten divisions. For example, 500
    // points of a 5000-point record at 1 ms per division give 500 * 10 / 5000 * 1 ms = 1 ms. An
    // unknown record length gives 0.
    s.triggerDelay = s.recordLength > 0 ? r.triggerDelay() * 10.0 / s.recordLength * s.timePerDivision : 0;
    s.runState = r.stopped() == 0 ? 1 : 0;
    // The label depends on the trigger mode as well as the run state, so both must be stored
    // before this call.
    ui::setLabel(panel, cp::RunStop, std::string(runStopLabel(s.runState, s.triggerMode)));
}

void applyPersistence(const st::SettingsRecord& r, InstrumentState& s, int panel) {
    if (s.middleGeneration) {
        s.persistenceOn = (r.modeWord() & kPersistenceBit) != 0 ? 1 : 0;
        // Persistence takes precedence: the control shows 1 when it is on, and otherwise the
        // negated afterglow setting.
        ui::setValue(panel, cp::Persistence, s.persistenceOn ? 1 : -s.afterglow);
        ui::setDimmed(panel, cp::PersistencePalette, !s.persistenceOn);
        // In single mode the dimming of the time control is left as it was. The test relies on
        // applyTrigger having already stored the new mode.
        if (s.triggerMode != kSingle) ui::setDimmed(panel, cp::PersistenceTime, !s.persistenceOn);
        s.persistencePalette = static_cast<std::int32_t>(r.persistencePalette());
        s.persistenceTime = r.persistenceTime();
        ui::setValue(panel, cp::PersistencePalette, s.persistencePalette);
        ui::setValue(panel, cp::PersistenceTime, s.persistenceTime);
    }
    if (s.upperLine) {
        const std::uint16_t word = r.modeWord();
        // Accumulation counts as on when its own word is zero, or when the mode word is 0x13 or
        // 0x12. When it is off, the Persistence control is not changed here.
        s.accumulationMode = r.accumulationWord() == 0 || word == kAccumulationModeWords[0] ||
                                     word == kAccumulationModeWords[1]
                                 ? 1
                                 : 0;
        if (s.accumulationMode) ui::setValue(panel, cp::Persistence, 1);
    } else if (s.pavonaIV) {
        ui::setValue(panel, cp::Persistence, -s.afterglow);
    }
}

} // namespace

int readBackCurrent(link::Session& session, int panel) {
    auto& s = instrumentGlobals().SetUp;
    const SettingsFetch fetched = fetchSettingsRecord(session);
    if (fetched.status < 0) {
        // A refusal is an answer from the instrument, so it gets its own message in place of the
        // link failure one.
        if (fetched.instrumentRefused) {
            shell::PopupErreur(msg::MemoryFull);
            return -1;
        }
        return linkFailed();
    }
    const Shape shape = shapeOf(s);
    // The length is tested before decoding, so a truncated reply is reported as a bad one.
    if (fetched.record.size() < shape.minimumBytes) return badReply();
    const auto record = st::SettingsRecord::fromVariant(fetched.record, shape.variant);
    if (!record || !indexesValid(*record, s, shape.channels)) return badReply();

    // Nothing has been written to `SetUp` or the panel before this point, so a rejected record
    // leaves both as they were. The order matters: applyTrigger reads the trigger arrays and
    // colours set by the first two calls, and applyPersistence reads the trigger mode it stores.
    applyChannels(*record, s, shape.channels, panel);
    applyColours(*record, s, panel);
    applyTrigger(*record, s, panel);
    applyPersistence(*record, s, panel);
    return 0;
}

} // namespace vk::control
