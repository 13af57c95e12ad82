/*
 * Turns table indexes and plain values into SCPI text and writes it to the session. The builders
 * in the inner namespace work from the flags and arguments passed in, while the operations that
 * need flags read them from the shared SetUp through currentFlags just before building. A builder
 * that returns an optional gives nullopt for an index outside its table, and sendOr turns that
 * into a refusal status without writing. The refusal statuses count the session as the first
 * argument.
 */
#include "instrument/drl9676/settings_commands.h"

#include "instrument/driver_status.h"
#include "instrument/drl9676/dialogue.h"
#include "instrument/instrument_globals.h"
#include "instrument/model_band.h"
#include "platform/clock/clock.h"
#include "platform/text/format.h"
#include "platform/text/quotable.h"
#include "platform/text/scan.h"

#include <span>

namespace vk::instrument {

using text::fmtFixed;
using text::fmtInt;

namespace drl9676 {

namespace {
// N comes from the array's own type, so a table can grow without a separate size to update; valid
// indexes are 0 to N - 1.
template <std::size_t N>
std::optional<std::string_view> entry(const std::string_view (&table)[N], int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) return std::nullopt;
    return table[index];
}
} // namespace

// The values are matched to the CommandFlags fields by position, so the order here must follow the
// order of the struct.
CommandFlags currentFlags() {
    const auto& s = instrumentGlobals().SetUp;
    return {s.modelNumber,    s.firmwareVersion, s.middleGeneration != 0,
            s.quillaven != 0, s.triggerMode,     s.runState};
}

// Older firmware on the two named models takes the table index itself, every other case the
// frequency in hertz. Channel 2 with index 1 gives ":BAND2:AUTO 1" in the first form and sends the
// entry 15000000 in the second.
std::optional<std::string> bandwidthCommand(const CommandFlags& f, int channel, int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kBandwidthHertz))) return std::nullopt;
    const bool drl = f.modelNumber == model::k9676 || f.modelNumber == model::k9976;
    if (drl && f.firmwareVersion < kBandwidthFrequencyFirmware)
        return ":BAND" + fmtInt(channel) + ":AUTO " + fmtInt(index) + "\r";
    return ":BAND" + fmtInt(channel) + " " + fmtFixed(kBandwidthHertz[index]) + "\r";
}

// Outside the middle generation the source is set directly. On the middle generation the trigger
// sequence is named first, LINE or EDGE, and EDGE is followed by its source as a second command in
// the same write.
std::optional<std::string> sourceTriggerCommand(const CommandFlags& f, int index) {
    const auto source = entry(kTriggerSources, index);
    if (!source) return std::nullopt;
    const std::string src(*source);
    if (!f.middleGeneration) return ":TRIG:SOUR " + src + "\r";
    if (f.triggerMode == kSingleTriggerMode)
        return index == kLineSource ? std::string(":INIT:NAME LINE\r")
                                    : ":INIT:NAME EDGE\rTRIG:SOUR " + src + "\r";
    // The continuous form carries the run state along. With index 0, run state 1 and trigger mode
    // 0 the text is ":INIT:CONT:NAME EDGE,1", "TRIG:SOUR INT1" and "TRIG:ATRIG 1", each ended by a
    // carriage return.
    std::string text = index == kLineSource
                           ? ":INIT:CONT:NAME LINE," + fmtInt(f.runState) + "\r"
                           : ":INIT:CONT:NAME EDGE," + fmtInt(f.runState) + "\rTRIG:SOUR " + src + "\r";
    if (f.triggerMode == kAutoTriggerMode) text += "TRIG:ATRIG 1\r";
    return text;
}

// The same index means different things in the two tables: 2 is the low-pass filter on a Quillaven
// and the high-pass filter elsewhere, and 5 exists only outside the Quillaven. Entries are whole
// commands, and one holds two commands with a carriage return between them.
std::optional<std::string> couplingTriggerCommand(const CommandFlags& f, int index) {
    const auto e = f.quillaven ? entry(kTriggerCouplingsQuillaven, index) : entry(kTriggerCouplings, index);
    if (!e) return std::nullopt;
    return std::string(*e) + "\r";
}

// The filter form needs both a model below the threshold and firmware before 3.0; failing either
// one selects hysteresis.
std::string noiseTriggerCommand(const CommandFlags& f, int value) {
    if (f.modelNumber < ModelBand::kNoiseFilterThreshold && f.firmwareVersion < kHysteresisFirmware)
        return "TRIG:FILT:NOIS " + fmtInt(value) + "\r";
    // A value of 1 becomes a hysteresis of 3 and 0 stays 0. The multiplication is done in long
    // long so that it cannot overflow an int.
    return "TRIG:HYST " + fmtInt(3LL * value) + "\r";
}

} // namespace drl9676

namespace {

namespace ds = driver_status;

link::Status send(link::Session& session, const std::string& command) {
    return session.write(command);
}

link::Status sendOr(link::Session& session, const std::optional<std::string>& command, link::Status refusal) {
    return command ? send(session, *command) : refusal;
}

// Puts the table entry between the two texts: channel 1 with range index 3 gives ":VOLT1:RANG:PTP
// 80E-3" and the closing carriage return.
template <std::size_t N>
std::optional<std::string> withEntry(const std::string_view (&table)[N], int index, std::string_view before,
                                     std::string_view after = "\r") {
    const auto e = drl9676::entry(table, index);
    if (!e) return std::nullopt;
    return std::string(before) + std::string(*e) + std::string(after);
}

} // namespace

link::Status dvDRL9676_autoScale(link::Session& session) {
    // The scope has to last until the read below, which waits for the *OPC? answer that comes once
    // the autoscale is complete.
    drl9676::TimeoutScope timeout(session, drl9676::kAutoScaleTimeoutMs);
    const link::Status w = send(session, ":AUTOS:EXE\r*OPC?\r");
    if (w < 0) return w;
    clock::sleepMs(1);
    std::string reply;
    // The reply's text is not examined; its arrival is what counts.
    return session.read(reply, 100);
}

link::Status dvDRL9676_validInp(link::Session& session, int channel, int on) {
    return send(session, ":DISP:TRAC:STAT" + fmtInt(channel) + " " + fmtInt(on) + "\r");
}

link::Status dvDRL9676_rangeInp(link::Session& session, int channel, int index) {
    return sendOr(session,
                  withEntry(drl9676::kRangePeakToPeak, index, ":VOLT" + fmtInt(channel) + ":RANG:PTP "),
                  ds::kBadThirdArgument);
}

link::Status dvDRL9676_offsetInp(link::Session& session, int channel, double volts) {
    return send(session, "\rVOLT" + fmtInt(channel) + ":RANG:OFFS " + fmtFixed(volts) + "\r");
}

link::Status dvDRL9676_couplingInp(link::Session& session, int channel, int index) {
    return sendOr(session, withEntry(drl9676::kInputCouplings, index, ":INP" + fmtInt(channel) + ":COUP "),
                  ds::kBadThirdArgument);
}

link::Status dvDRL9676_BWLimit(link::Session& session, int channel, int index) {
    return sendOr(session, drl9676::bandwidthCommand(drl9676::currentFlags(), channel, index),
                  ds::kBadThirdArgument);
}

link::Status dvDRL9676_timeBase(link::Session& session, int index) {
    const auto& table = instrumentGlobals().tables.cmdTimeBase;
    // This table is filled at run time, so the index is checked against its current size; an empty
    // table refuses every index.
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return ds::kBadSecondArgument;
    return send(session, ":DISP:TRAC:X:PDIV " + text::fmtSci(table[index], 2) + "\r");
}

link::Status dvDRL9676_modeTrig(link::Session& session, int index) {
    return sendOr(session, withEntry(drl9676::kTriggerModes, index, ":"), ds::kBadSecondArgument);
}

link::Status dvDRL9676_sourceTrig(link::Session& session, int index) {
    return sendOr(session, drl9676::sourceTriggerCommand(drl9676::currentFlags(), index),
                  ds::kBadSecondArgument);
}

link::Status dvDRL9676_couplingTrig(link::Session& session, int index) {
    return sendOr(session, drl9676::couplingTriggerCommand(drl9676::currentFlags(), index),
                  ds::kBadSecondArgument);
}

link::Status dvDRL9676_slopeTrig(link::Session& session, int index) {
    return sendOr(session, withEntry(drl9676::kSlopes, index, ":TRIG:SLOP "), ds::kBadSecondArgument);
}

link::Status dvDRL9676_noiseTrig(link::Session& session, int value) {
    return send(session, drl9676::noiseTriggerCommand(drl9676::currentFlags(), value));
}

link::Status dvDRL9676_runStop(link::Session& session, std::int16_t state) {
    return send(session, ":TRIG:RUN:STAT " + fmtInt(state) + "\r");
}

// All arguments are checked before the first write, so a refused call leaves the instrument's hard
// copy settings unchanged. The closing status query reports whether the instrument accepted the
// commands.
link::Status dvDRL9676_setHardcopy(link::Session& session, int language, int destination,
                                   std::string_view fileName, std::int16_t colour) {
    const auto lang = drl9676::entry(drl9676::kHardcopyLanguages, language);
    if (!lang) return ds::kBadSecondArgument;
    const auto port = drl9676::entry(drl9676::kHardcopyDestinations, destination);
    if (!port) return ds::kBadThirdArgument;
    // Destination 0 has no port name of its own, so the caller's file name takes its place; 1
    // selects "SER".
    const std::string_view target = destination == 0 ? fileName : *port;
    // The target is placed between double quotes in the command, so text that would break the
    // quoting must stop here.
    if (!text::isQuotableText(target)) return ds::kBadFourthArgument;
    link::Status s = send(session, "HCOP:DEST \"" + std::string(target) + "\"\r");
    if (s < 0) return s;
    s = send(session, "HCOP:DEV:LANG " + std::string(*lang) + ";COL " + fmtInt(colour) + "\r");
    if (s < 0) return s;
    return dvDRL9676_instrStatus(session);
}

link::Status dvDRL9676_runHardcopy(link::Session& session, std::int16_t start) {
    return send(session, start != 0 ? "HCOP:SDUMP\r" : "HCOP:SDUMP:UNDO\r");
}

// Reading the event status register also clears it, so the answer covers errors since the last
// read or clear, not just those of the latest command.
link::Status dvDRL9676_instrStatus(link::Session& session) {
    link::Status s = send(session, "*ESR?\r");
    if (s < 0) return s;
    clock::sleepMs(1);
    std::string reply;
    s = session.read(reply, 50);
    if (s < 0) return s;
    const auto esr = text::TextScanner(reply).readIntByte();
    if (!esr) {
        session.drainAndFlush(); // not the status reply: what else is arriving goes with it
        return ds::kReplyNotUnderstood;
    }
    // The mask covers bits 4 and 5: a reply of 32 is refused as a command error, while 1,
    // operation complete, passes.
    if (*esr & drl9676::kEsrErrorMask) return ds::kCommandRefused;
    return s;
}

link::Status dvDRL9676_persistence(link::Session& session, int on) {
    return send(session, ":DISP:PERS " + fmtInt(on) + "\r");
}

link::Status dvDRL9676_ParamPersistence(link::Session& session, int palette, int time) {
    // Both commands are built before either is sent, so a bad time index cannot leave a new
    // palette with the old time.
    const auto p = withEntry(drl9676::kPersistencePalettes, palette, ":DISP:TRAC:PERS:PALE ");
    if (!p) return ds::kBadSecondArgument;
    const auto t = withEntry(drl9676::kPersistenceTimes, time, ":DISP:TRAC:PERS:TIME ");
    if (!t) return ds::kBadThirdArgument;
    const link::Status s = send(session, *p);
    if (s < 0) return s;
    return send(session, *t);
}

link::Status dvDRL9676_MinMax(link::Session& session, int index) {
    return sendOr(session, withEntry(drl9676::kMinMaxTypes, index, "AVER:TYPE "), ds::kBadSecondArgument);
}

link::Status dvDRL9676_Cumul(link::Session& session, int eyeFormAvailable, int index) {
    // The first argument picks the table and the command, not just a value: index 1 sends "DEV:MOD
    // EYE" when it is non-zero and "DISP:TRAC:MODE ACC" when it is 0.
    const auto command = eyeFormAvailable ? withEntry(drl9676::kEyeModes, index, "DEV:MOD ")
                                          : withEntry(drl9676::kAccumulationModes, index, "DISP:TRAC:MODE ");
    return sendOr(session, command, ds::kBadThirdArgument);
}

} // namespace vk::instrument
