#pragma once
// Identification of an instrument from its identification text: the pure part (text in,
// result out) and its application to the instrument state and the volts/times tables.
// Identification touches no link: a caller that owns the link does the pause and input flush
// that follow an unrecognised reply.
#include "instrument/instrument_state.h"
#include "instrument/volt_time_tables.h"

#include <cstdint>
#include <string_view>

namespace vk::instrument {

struct Identification {
    int family = -1; // the family code as a character value; -1 when not recognised
    // Current family ('M') only:
    std::int32_t modelNumber = 0;
    std::int32_t channelCount = 0;
    std::int32_t channelMask = 0;
    double firmwareVersion = 0;
    int band = 0;
    bool quillaven = false;
    bool pavonaIV = false;
    bool upperLine = false;
    bool middleGeneration = false;
    bool colourVariant = false;
    TimeBasePatch patch = TimeBasePatch::None;
};

Identification identify(std::string_view text);

// Sets the identity fields of state (family code excepted: the caller stores it) and puts the
// tables back to their standard values, patched for a current-family model.
void applyIdentification(const Identification& id, InstrumentState& state, VoltTimeTables& tables);

// `IdentScope`: identify and apply to the globals' `SetUp` and tables; returns the family code,
// or -1 for a text that was not recognised.
int IdentScope(std::string_view text);

// `Setup`: the KT5833 family's learn-string length for a family letter ('A' to 'K'), else 0.
int learnStringLength(std::uint8_t family);

} // namespace vk::instrument
