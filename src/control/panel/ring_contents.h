#pragma once
// The items of the Control panel's rings for the connected family and model, in the order the
// rings show them (first item first). Items "put at the top" in a loop over increasing values end
// with the largest value first. Pure functions over `SetUp` and the volts/times tables.
#include "instrument/instrument_state.h"
#include "instrument/volt_time_tables.h"

#include <string>
#include <vector>

namespace vk::control {

struct RingItem {
    std::string label;
    int value = 0;
    bool operator==(const RingItem&) const = default;
};
using Ring = std::vector<RingItem>;

// The same values with empty labels (the unlabelled twins).
Ring twinOf(const Ring& ring);

// Current family ('M').
int channelsOf(const instrument::InstrumentState& s); // the model number's last digit
Ring currentRanges(const instrument::InstrumentState& s, const instrument::VoltTimeTables& t);
Ring currentTimeBases(const instrument::InstrumentState& s, const instrument::VoltTimeTables& t);
Ring currentTriggerSources(const instrument::InstrumentState& s);
Ring currentTriggerCouplings(const instrument::InstrumentState& s);
Ring currentTriggerModes();
Ring xyChannels(int channelMask);

// KT7833 family ('l').
Ring kt7833Ranges(const instrument::VoltTimeTables& t);
Ring kt7833TimeBases(const instrument::VoltTimeTables& t);
Ring kt7833TriggerSources();
Ring kt7833TriggerCouplings();
Ring kt7833TriggerModes();

// KT5833 family ('A' to 'K'), by letter.
Ring kt5833Ranges(std::uint8_t letter, const instrument::VoltTimeTables& t);
Ring kt5833TimeBases(std::uint8_t letter, const instrument::VoltTimeTables& t);
Ring kt5833TriggerSources();
Ring kt5833TriggerCouplings(std::uint8_t letter);
Ring kt5833TriggerModes();

} // namespace vk::control
