/*
 * Builds the label and value lists that fill the Control panel's rings, choosing them by model
 * band, channel count, firmware or family letter. Ranges and time bases take their labels from the
 * volts and times tables and run from the largest value down, while the other lists are fixed
 * texts with a few conditional entries. An item's value, not its position, identifies the setting,
 * so values may have gaps or appear out of order. Nothing is kept between calls, and the caller
 * copies each list into a control.
 */
#include "control/panel/ring_contents.h"

#include "instrument/model_band.h"

#include <string_view>

namespace vk::control {

using instrument::InstrumentState;
using instrument::ModelBand;
using instrument::VoltTimeTables;

namespace {
// Values from..to (inclusive) each put at the top: the largest first.
template <typename Label> Ring atTop(int from, int to, Label label) {
    // Counts down, so atTop(1, 3, ...) gives the values 3, 2, 1. A from above to gives an empty
    // ring.
    Ring r;
    for (int v = to; v >= from; --v)
        r.push_back({label(v), v});
    return r;
}

Ring labelled(std::initializer_list<std::pair<std::string_view, int>> items) {
    Ring r;
    for (const auto& [label, value] : items)
        r.push_back({std::string(label), value});
    return r;
}

int bandOf(const InstrumentState& s) {
    return ModelBand::of(s.modelNumber);
}
} // namespace

Ring twinOf(const Ring& ring) {
    Ring r;
    for (const auto& item : ring)
        r.push_back({"", item.value});
    return r;
}

// A model number ending in 4 has four channels, one ending in 2 has two.
int channelsOf(const InstrumentState& s) {
    return s.modelNumber % 10;
}

Ring currentRanges(const InstrumentState& s, const VoltTimeTables& t) {
    const bool from2 = s.modelNumber == instrument::model::k805 || s.quillaven;
    Ring r = atTop(from2 ? 2 : 1, 15, [&](int i) { return t.Volt[static_cast<std::size_t>(i)]; });
    const int band = bandOf(s);
    // Entry 16 goes in front of 15, which keeps the largest value first. The handheld thus gets 16
    // down to 2, and bands 7 and 8 get 16 down to 1 unless the model starts at 2.
    if (band == 7 || band == 8 || s.quillaven) r.insert(r.begin(), {t.Volt[16], 16});
    return r;
}

Ring currentTimeBases(const InstrumentState& s, const VoltTimeTables& t) {
    // These models start at table entry 6, so their ring ends six entries earlier than the others.
    const bool from100ns = bandOf(s) == 1 || s.quillaven;
    return atTop(from100ns ? 6 : 0, 34, [&](int i) { return t.Bdt[static_cast<std::size_t>(i)]; });
}

// The values double as indexes into the trigger arrays of `SetUp`, which is why EXT keeps 5 and
// LINE keeps 4 although EXT is listed first on two-channel models.
Ring currentTriggerSources(const InstrumentState& s) {
    if (s.quillaven) return labelled({{"Ch A", 0}, {"Ch B", 1}});
    const int band = bandOf(s);
    const bool four = channelsOf(s) == 4;
    if (band <= 5) {
        Ring r = labelled({{"CH1", 0}, {"CH2", 1}});
        if (four) {
            r.push_back({"CH3", 2});
            r.push_back({"CH4", 3});
        } else if (s.modelNumber != instrument::model::k805) {
            r.push_back({"EXT", 5});
        }
        r.push_back({"LINE", 4});
        return r;
    }
    // The upper bands' two-channel models use channels 1 and 4.
    Ring r = four ? labelled({{"CH1", 0}, {"CH2", 1}, {"CH3", 2}, {"CH4", 3}})
                  : labelled({{"CH1", 0}, {"CH4", 3}});
    // Band 6 adds the line and external sources; the bands above it offer channels alone.
    if (band == 6) {
        r.push_back({"LINE", 4});
        r.push_back({"EXT", 5});
        r.push_back({"EXT/5", 6});
    }
    return r;
}

Ring currentTriggerCouplings(const InstrumentState& s) {
    if (s.quillaven) return labelled({{"OFF", 1}, {"HFR", 2}, {"LFR", 3}, {"noise", 4}});
    Ring r = labelled({{"AC", 0}, {"DC", 1}, {"LFR", 2}, {"HFR", 3}});
    constexpr double kTvFirmware = 3.0;
    // All three conditions must hold, and the firmware limit is excluded: 2.9 gets the two TV
    // items, 3.0 does not.
    if (bandOf(s) == 3 && s.modelNumber < ModelBand::kNoiseFilterThreshold &&
        s.firmwareVersion < kTvFirmware) {
        r.push_back({"TV-frame", 4});
        r.push_back({"TV-line", 5});
    }
    return r;
}

Ring currentTriggerModes() {
    return labelled({{"Auto", 0}, {"Trig'd", 1}, {"Single", 2}});
}

// CH1 is listed without testing its bit, so the ring is never empty. The value is the channel's
// bit number: mask 9 gives CH1 with 0 and CH4 with 3.
Ring xyChannels(int channelMask) {
    Ring r = labelled({{"CH1", 0}});
    const char* names[] = {"CH2", "CH3", "CH4"};
    for (int c = 1; c < 4; ++c)
        if (channelMask & (1 << c)) r.push_back({names[c - 1], c});
    return r;
}

Ring kt7833Ranges(const VoltTimeTables& t) {
    return atTop(0, 11, [&](int i) { return t.Volt[static_cast<std::size_t>(i)]; });
}

Ring kt7833TimeBases(const VoltTimeTables& t) {
    // This family's numbering starts two entries into the shared table: value 0 shows entry 2 and
    // value 27 shows entry 29. The ring keeps the unshifted value.
    return atTop(0, 27, [&](int v) { return t.Bdt[static_cast<std::size_t>(v + 2)]; });
}

Ring kt7833TriggerSources() {
    return labelled({{"CH1", 0}, {"CH2", 1}, {"EXT", 2}});
}

Ring kt7833TriggerCouplings() {
    return labelled({{"AC", 0}, {"DC", 1}, {"LFR", 2}, {"HFR", 3}});
}

Ring kt7833TriggerModes() {
    return labelled({{"Auto", 0}, {"Normal", 1}, {"Single", 2}, {"TVV", 3}, {"TVH", 4}});
}

Ring kt5833Ranges(std::uint8_t letter, const VoltTimeTables& t) {
    // These bounds also serve any letter without a case below. Both ends are included, so 'K' with
    // 2 to 13 gives twelve items.
    int from = 0, to = 13; // A, B, G
    switch (letter) {
    case 'E':
    case 'F':
    case 'H':
        from = 1, to = 11;
        break;
    case 'C':
    case 'D':
    case 'I':
    case 'J':
        from = 3, to = 16;
        break;
    case 'K':
        from = 2, to = 13;
        break;
    default:
        break;
    }
    return atTop(from, to, [&](int i) { return t.Volt[static_cast<std::size_t>(i)]; });
}

Ring kt5833TimeBases(std::uint8_t letter, const VoltTimeTables& t) {
    // Relies on the letters having consecutive codes: 'G' to 'J' start at entry 2, 'K' at 3 and
    // the remaining letters at 6.
    const int from = letter >= 'G' && letter <= 'J' ? 2 : letter == 'K' ? 3 : 6;
    return atTop(from, 34, [&](int v) { return t.Bdt[static_cast<std::size_t>(v)]; });
}

Ring kt5833TriggerSources() {
    // LINE and EXT are 3 and 4 here but 4 and 5 in the current family, so a source value has
    // meaning only together with its family.
    return labelled({{"CH1", 0}, {"CH2", 1}, {"ALT", 2}, {"LINE", 3}, {"EXT", 4}});
}

Ring kt5833TriggerCouplings(std::uint8_t letter) {
    Ring r = labelled({{"DC", 0}, {"AC", 1}, {"LFR", 2}, {"HFR", 3}});
    // Value 4 is TV for these two letters and TVH for the others, so a stored coupling must be
    // read with the letter in hand.
    if (letter == 'G' || letter == 'K') {
        r.push_back({"TV", 4});
    } else {
        r.push_back({"TVH", 4});
        r.push_back({"TVV", 5});
    }
    return r;
}

Ring kt5833TriggerModes() {
    return labelled({{"Auto", 0}, {"Normal", 1}, {"Single", 2}});
}

} // namespace vk::control
