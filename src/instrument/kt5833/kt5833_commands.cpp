// KT5833 status check, setters and autoset.
#include "instrument/driver/driver_io.h"
#include "instrument/driver/event_status.h"
#include "instrument/driver/session_scopes.h"
#include "instrument/driver_status.h"
#include "instrument/instrument_globals.h"
#include "instrument/kt5833/dvkt5833.h"
#include "instrument/kt5833/kt5833_tables.h"

#include <string>

namespace vk::instrument {

namespace {
constexpr std::size_t kCompletionReplyMax = 100;
constexpr int kTvCouplingIndex = 4, kTvOnlyIndex = 6;

std::string inputPrefix(int channel, std::string_view what) {
    return ":INP" + std::to_string(channel) + ":" + std::string(what) + " ";
}
} // namespace

link::Status dvKT5833_instrStatus(link::Session& session) {
    return eventStatusCheck(session);
}

link::Status dvKT5833_autoScale(link::Session& session) {
    ScopedTimeout timeout(session, kt5833::kAutosetTimeoutMs, kt5833::kUsualTimeoutMs);
    std::string reply;
    return query(session, ":AUT;*OPC?\n", kCompletionReplyMax, reply);
}

link::Status dvKT5833_rangeInp(link::Session& session, int channel, int index) {
    if (channel != 1 && channel != 2) return driver_status::kBadSecondArgument;
    return sendTableEntry(session, kt5833::kRanges, index, inputPrefix(channel, "RANG"),
                          driver_status::kBadThirdArgument);
}

link::Status dvKT5833_couplingInp(link::Session& session, int channel, int index) {
    if (channel != 1 && channel != 2) return driver_status::kBadSecondArgument;
    return sendTableEntry(session, kt5833::kInputCouplings, index, inputPrefix(channel, "COUP"),
                          driver_status::kBadThirdArgument);
}

link::Status dvKT5833_timeBase(link::Session& session, int index) {
    return sendTableEntry(session, kt5833::kTimeBases, index, ":TIM:RANG ",
                          driver_status::kBadSecondArgument);
}

link::Status dvKT5833_modeTrig(link::Session& session, int index) {
    return sendTableEntry(session, kt5833::kTriggerModes, index, ":ACQ:MODE ",
                          driver_status::kBadSecondArgument);
}

link::Status dvKT5833_sourceTrig(link::Session& session, int index) {
    return sendTableEntry(session, kt5833::kTriggerSources, index, ":TRIG:SOUR ",
                          driver_status::kBadSecondArgument);
}

link::Status dvKT5833_couplingTrig(link::Session& session, int index) {
    const auto family = instrumentGlobals().SetUp.FamilyCode;
    if (index == kTvCouplingIndex && (family == 'G' || family == 'K')) index = kTvOnlyIndex;
    return sendTableEntry(session, kt5833::kTriggerCouplings, index, ":TRIG:COUP ",
                          driver_status::kBadSecondArgument);
}

link::Status dvKT5833_slopeTrig(link::Session& session, int index) {
    return sendTableEntry(session, kt5833::kSlopes, index, ":TRIG:SLOP ", driver_status::kBadSecondArgument);
}

link::Status dvKT5833_runStop(link::Session& session, int index) {
    return sendTableEntry(session, kt5833::kRunStop, index, "", driver_status::kBadSecondArgument);
}

} // namespace vk::instrument
