#pragma once
// What follows a successful identification inside the connection: the default data format
// (`dvKT5833_defaultInstrSetup`) and each family's further steps (firmware check, in-use marker,
// record length, network and storage flags, trace limits, clock check, persistence palette).
#include "instrument/instrument_hooks.h"
#include "instrument/instrument_state.h"
#include "platform/link/session.h"

#include <cstdint>
#include <memory>

namespace vk::instrument {

// The current family's in-use marker ("ZC:USED 1" at connection, "ZC:USED 0" at closing) is
// sent to model band 1, and to band 2 when the identification text holds "B" or "C".
bool usesInUseMarker(const InstrumentState& state);

// Writes the family's default data format; the status of the last write.
link::Status dvKT5833_defaultInstrSetup(link::Session& session);

// The family's steps after the default set-up, by `SetUp`. Returns the firmware check's
// negative result (the connection attempt ends with it), else 0.
int runPostIdentification(std::unique_ptr<link::Session>& session);

// Bands 6 and 7 above firmware 2.0: the record length the instrument reports (50000 or 2500).
// Each query drops late input first; a reply that is not its query's answer keeps the safe value
// (run state not restored, 2500 points).
std::int32_t queryRecordLength(link::Session& session);

// Reads the persistence palette block: 252 colours of three bytes, with the program's fixed
// entries laid over it (colour4 is the fifth trace colour). A block with fewer than 756 data
// bytes, or one that cannot be read, leaves out untouched and gives a negative status.
link::Status fetchPersistencePalette(link::Session& session, std::uint32_t colour4, PersistencePalette& out);

} // namespace vk::instrument
