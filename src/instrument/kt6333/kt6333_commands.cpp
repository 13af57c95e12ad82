// KT6333 status check, autoset, setters, hard copy and front-panel lock.
#include "instrument/driver/driver_io.h"
#include "instrument/driver/event_status.h"
#include "instrument/driver/session_scopes.h"
#include "instrument/driver_status.h"
#include "instrument/kt6333/dvkt6333.h"
#include "instrument/kt6333/kt6333_tables.h"
#include "platform/text/format.h"
#include "platform/text/quotable.h"
#include "platform/text/scan.h"

namespace vk::instrument {

namespace {
// The pen number sent is pen * 5 + 2, so pens 0, 1 and 2 go out as 2, 7 and 12.
constexpr int kPenStep = 5, kPenBase = 2;
} // namespace

link::Status dvKT6333_instrStatus(link::Session& session) {
    return eventStatusCheck(session);
}

// Asks the channels in turn whether they are on and stops at the first that is. With none on, it
// returns kNoChannelEnabled and the autoset is not started.
link::Status dvKT6333_runAutoset(link::Session& session) {
    bool anyOn = false;
    for (int ch = 1; ch <= kt6333::kChannels && !anyOn; ++ch) {
        std::string reply;
        const link::Status s = query(session, "INP" + text::fmtInt(ch) + "?\n", kt6333::kReplyMax, reply);
        if (s < 0) return s;
        const auto on = text::TextScanner(reply).readInt();
        // A reply without a readable number counts as a channel that is off.
        anyOn = on && *on != 0;
    }
    if (!anyOn) return driver_status::kNoChannelEnabled;
    // Set only now, so the channel queries above still fail at the usual time-out.
    ScopedTimeout timeout(session, kt6333::kAutosetTimeoutMs, kt6333::kUsualTimeoutMs);
    std::string reply;
    // *OPC? answers once the autoset has finished, so waiting for its reply is waiting for the
    // autoset; the reply's content is not examined.
    return query(session, ":AUTOS:EXE\n*OPC?\n", kt6333::kReplyMax, reply);
}

// Channels count from 0 here and from 1 in the command, so channel 0 addresses VOLT1. The error
// codes number this function's own parameters with the session as the first: channel is the
// second, value the third.
link::Status dvKT6333_rangeInp(link::Session& session, int channel, int value) {
    if (channel < 0 || channel >= kt6333::kChannels) return driver_status::kBadSecondArgument;
    // The table runs opposite to value: kRangeBase itself selects entry 0, and each step down in
    // value moves one entry up.
    return sendTableEntry(session, kt6333::kRanges, kt6333::kRangeBase - value,
                          ":SENS:VOLT" + text::fmtInt(channel + 1) + ":PTP ",
                          driver_status::kBadThirdArgument);
}

link::Status dvKT6333_couplingInp(link::Session& session, int channel, int value) {
    if (channel < 0 || channel >= kt6333::kChannels) return driver_status::kBadSecondArgument;
    return sendTableEntry(session, kt6333::kInputCouplings, value,
                          ":INP" + text::fmtInt(channel + 1) + ":COUP ", driver_status::kBadThirdArgument);
}

link::Status dvKT6333_timeBase(link::Session& session, int value) {
    // Counted down from a base as in dvKT6333_rangeInp, so a change to the table's length or order
    // has to be matched in kTimeBaseBase.
    return sendTableEntry(session, kt6333::kSampleIntervals, kt6333::kTimeBaseBase - value,
                          ":SENS:SWE1:TINT ", driver_status::kBadSecondArgument);
}

link::Status dvKT6333_modeTrig(link::Session& session, int value) {
    // The prefix is a bare colon, so each table entry has to bring its whole command, header
    // included.
    return sendTableEntry(session, kt6333::kTriggerModes, value, ":", driver_status::kBadSecondArgument);
}

link::Status dvKT6333_sourceTrig(link::Session& session, int value) {
    return sendTableEntry(session, kt6333::kTriggerSources, value, ":TRIG:SOUR ",
                          driver_status::kBadSecondArgument);
}

link::Status dvKT6333_couplingTrig(link::Session& session, int value) {
    // The entry follows ":TRIG:" directly, so it has to supply the rest of the header as well as
    // the value.
    return sendTableEntry(session, kt6333::kTriggerCouplings, value,
                          ":TRIG:", driver_status::kBadSecondArgument);
}

link::Status dvKT6333_slopeTrig(link::Session& session, int value) {
    return sendTableEntry(session, kt6333::kSlopes, value, ":TRIG:SLOP ", driver_status::kBadSecondArgument);
}

link::Status dvKT6333_runStop(link::Session& session, int value) {
    return sendTableEntry(session, kt6333::kRunStop, value, ":INIT:", driver_status::kBadSecondArgument);
}

// Sends destination, device settings and optional quadrant as separate commands, then checks the
// status. Destination and language are checked before the first is sent; a failure later on leaves
// the settings already sent in place.
link::Status dvKT6333_setHardcopy(link::Session& session, int language, int destination,
                                  std::string_view fileName, int colour, int quadrantFlag, int quadrant,
                                  int pen) {
    if (destination < 0 || destination >= static_cast<int>(kt6333::kDestinations.size()))
        return driver_status::kBadThirdArgument;
    if (language < 0 || language >= static_cast<int>(kt6333::kLanguages.size()))
        return driver_status::kBadSecondArgument;
    std::string_view target = kt6333::kDestinations[static_cast<std::size_t>(destination)];
    // Destination 0 stands for a file: the caller's name replaces the table entry. It must have
    // exactly the fixed length and be fit for quoting, because it goes into the command between
    // quotes.
    if (destination == 0) {
        if (fileName.size() != kt6333::kHardcopyFileNameLength || !text::isQuotableText(fileName))
            return driver_status::kBadFourthArgument;
        target = fileName;
    }
    link::Status s = sendCommand(session, "HCOP:DEST " + text::inQuotes(target) + "\n");
    if (s < 0) return s;
    s = sendCommand(session, "HCOP:DEV:LANG " +
                                 std::string(kt6333::kLanguages[static_cast<std::size_t>(language)]) +
                                 ";PEN " + text::fmtInt(pen * kPenStep + kPenBase) + ";COL " +
                                 text::fmtInt(colour) + "\n");
    if (s < 0) return s;
    // A zero flag leaves the instrument's quadrant untouched. The language test comes after the
    // destination and device commands, so those have already been sent when it refuses.
    if (quadrantFlag != 0) {
        if (language != kt6333::kLanguageHpgl) return driver_status::kColourNeedsHpgl;
        s = sendCommand(session, "HCOPY:PAGE:DIM:QUAD " + text::fmtInt(quadrant) + "\n");
        if (s < 0) return s;
    }
    return dvKT6333_instrStatus(session);
}

// Non-zero starts the screen dump and zero undoes it. The result is that of the sending alone,
// with no status check afterwards.
link::Status dvKT6333_runHardcopy(link::Session& session, int start) {
    return sendCommand(session, start != 0 ? "HCOP:SDUMP\n" : "HCOP:SDUMP:UNDO\n");
}

link::Status dvKT6333_frontPanLock(link::Session& session, int lock) {
    const link::Status s = sendCommand(session, ":SYST:KLOCK " + text::fmtInt(lock) + "\n");
    if (s < 0) return s;
    return dvKT6333_instrStatus(session);
}

} // namespace vk::instrument
