/*
 * Combines a write, an optional wait and a read into one exchange, which the acquisition pause
 * uses to learn the run state before it stops anything.
 */
#include "instrument/drl9676/dialogue.h"

#include "platform/clock/clock.h"
#include "platform/text/scan.h"

namespace vk::instrument::drl9676 {

Reply ask(link::Session& session, std::string_view command, std::size_t maxBytes, int waitMs) {
    Reply r;
    r.status = session.write(command);
    if (r.status < 0) return r;
    if (waitMs > 0) clock::sleepMs(waitMs);
    r.status = session.read(r.text, maxBytes);
    return r;
}

std::optional<long long> scanInteger(std::string_view reply) {
    return text::TextScanner(reply).readInt();
}

AcquisitionPause::AcquisitionPause(link::Session& session, bool stopAlways) : session_(session) {
    const Reply r = ask(session_, "TRIG:RUN:STAT?\r", 50);
    if (r.status < 0) {
        status_ = r.status;
        return;
    }
    // A reply without an integer counts as stopped, so no restart follows.
    wasRunning_ = scanInteger(r.text).value_or(0) != 0;
    if (!wasRunning_ && !stopAlways) return;
    status_ = session_.write("TRIG:RUN:STAT 0\r");
    if (status_ >= 0) clock::sleepMs(kRunStopWaitMs);
}

AcquisitionPause::~AcquisitionPause() {
    // The flag was set before the stop command went out, so the restart is sent even if that stop
    // failed.
    if (wasRunning_) session_.write("TRIG:RUN:STAT 1\r");
}

} // namespace vk::instrument::drl9676
