// The KT7833 setters, autoset and run/stop: one frame each, after a 0.5 s wait.
#include "instrument/driver/driver_io.h"
#include "instrument/driver_status.h"
#include "instrument/kt7833/dvkt7833.h"
#include "instrument/kt7833/kt7833_exchange.h"
#include "instrument/kt7833/register_map.h"

namespace vk::instrument {

namespace {
// A command is a pair of words written together to reg::kCommand.
constexpr int kAutosetWord = 3, kAutosetCode = 63;
constexpr int kRunStopWord = 4, kRunStopCode = 111;
// The register counts the other way round from the on argument: 0 shows the channel.
constexpr int kDisplayShown = 0, kDisplayHidden = 1;

// Writes `value` into the register read at readRegister; refuses a value outside the register's
// four digits with badValue.
link::Status setRegister(link::Session& session, int readRegister, int value, link::Status badValue) {
    const auto frame = kt7833::buildFrame({kt7833::reg::write(readRegister), {value}});
    // A value such as -1 gives no frame, so it is refused before anything is sent and without the
    // wait.
    if (!frame) return badValue;
    waitMs(kt7833::kRequestWaitMs);
    const link::Status s = kt7833::writeFrame(session, *frame);
    // Any answer is thrown away unread. Success therefore means that the frame was written, not
    // that the instrument accepted the value.
    if (s >= 0) kt7833::discardInput(session);
    return s;
}

// The status names the argument at fault, with the session counted as the first: the channel is
// the second and the value the third. Setters without a channel report their value as the second.
link::Status setChannelRegister(link::Session& session, int channel, int base, int value) {
    if (channel != 0 && channel != 1) return driver_status::kBadSecondArgument;
    return setRegister(session, kt7833::reg::channel(base, channel), value, driver_status::kBadThirdArgument);
}

// The frame is used without a test, so word and code must fit a register field.
link::Status command(link::Session& session, int word, int code) {
    kt7833::discardInput(session);
    waitMs(kt7833::kRequestWaitMs);
    return kt7833::writeFrame(session, *kt7833::buildFrame({kt7833::reg::kCommand, {word, code}}));
}
} // namespace

// Setters name the register by its read address; setRegister turns it into the write address. The
// range is not compared with a table of valid ranges.
link::Status dvKT7833_rangeInp(link::Session& session, int channel, int range) {
    return setChannelRegister(session, channel, kt7833::reg::kRangeRead, range);
}

link::Status dvKT7833_displayInp(link::Session& session, int channel, int on) {
    return setChannelRegister(session, channel, kt7833::reg::kDisplayStateRead,
                              on != 0 ? kDisplayShown : kDisplayHidden);
}

link::Status dvKT7833_couplingInp(link::Session& session, int channel, int coupling) {
    return setChannelRegister(session, channel, kt7833::reg::kInputCouplingRead, coupling);
}

// Writes the same register whose value the trace file and the screen copy use as the time index.
link::Status dvKT7833_timeBase(link::Session& session, int timeBase) {
    return setRegister(session, kt7833::reg::kTimeBase, timeBase, driver_status::kBadSecondArgument);
}

link::Status dvKT7833_modeTrig(link::Session& session, int mode) {
    return setRegister(session, kt7833::reg::kTriggerMode, mode, driver_status::kBadSecondArgument);
}

link::Status dvKT7833_sourceTrig(link::Session& session, int source) {
    return setRegister(session, kt7833::reg::kTriggerSource, source, driver_status::kBadSecondArgument);
}

link::Status dvKT7833_couplingTrig(link::Session& session, int coupling) {
    return setRegister(session, kt7833::reg::kTriggerCoupling, coupling, driver_status::kBadSecondArgument);
}

link::Status dvKT7833_slopeTrig(link::Session& session, int slope) {
    return setRegister(session, kt7833::reg::kTriggerSlope, slope, driver_status::kBadSecondArgument);
}

// Sends the same code each time, so the caller cannot choose between running and stopped.
link::Status dvKT7833_runStop(link::Session& session) {
    const link::Status s = command(session, kRunStopWord, kRunStopCode);
    if (s >= 0) kt7833::discardInput(session);
    return s;
}

link::Status dvKT7833_autoScale(link::Session& session) {
    const link::Status s = command(session, kAutosetWord, kAutosetCode);
    kt7833::discardInput(session);
    // Holds the caller for 5 s, so that its next request does not arrive while the autoset is
    // under way.
    waitMs(kt7833::kAutosetWaitMs);
    return s;
}

} // namespace vk::instrument
