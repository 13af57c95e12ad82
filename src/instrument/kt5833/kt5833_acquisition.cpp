#include "instrument/kt5833/kt5833_acquisition.h"

#include "instrument/driver/driver_io.h"
#include "instrument/kt5833/kt5833_tables.h"
#include "platform/text/format.h"
#include "platform/text/scan.h"

namespace vk::instrument::kt5833 {

namespace {
constexpr int kWantedPointsPerDivision = 3;
} // namespace

link::Status AcquisitionPause::stop() {
    std::string reply;
    link::Status s = query(session_, ":INIT:CONT?\n", kt5833::kReplyMax, reply);
    if (s < 0) return s;
    const bool running = (reply.size() == 2 && reply[0] == '1') || (reply.size() > 1 && reply[1] == 'N');
    if (!running) return s;
    s = query(session_, ":ACQ:MODE?\n", kt5833::kReplyMax, reply);
    if (s < 0) return s;
    single_ = reply.starts_with('S');
    s = sendCommand(session_, ":ABOR\n");
    if (s >= 0) running_ = true;
    return s;
}

link::Status AcquisitionPause::setThreePointsPerDivision() {
    std::string reply;
    link::Status s = query(session_, ":DISP:TRAC:X:PDIV?\n", kt5833::kReplyMax, reply);
    if (s < 0) return s;
    const auto pdiv = text::TextScanner(reply).readInt();
    if (pdiv && *pdiv == kWantedPointsPerDivision) return s;
    s = sendCommand(session_, ":DISP:TRAC:X:PDIV 3\n");
    if (s >= 0 && pdiv) {
        pdivChanged_ = true;
        oldPdiv_ = static_cast<int>(*pdiv);
    }
    return s;
}

void AcquisitionPause::restore() {
    if (pdivChanged_) sendCommand(session_, ":DISP:TRAC:X:PDIV " + text::fmtInt(oldPdiv_) + "\n");
    if (running_) sendCommand(session_, single_ ? ":INIT\n" : ":INIT:CONT ON\n");
    pdivChanged_ = running_ = false;
}

link::Status traceCatalogue(link::Session& session, std::string& reply) {
    return query(session, ":FORM:DATA INT;:FORM:DINT ON;:TRAC:CAT?\n", kt5833::kReplyMax, reply);
}

} // namespace vk::instrument::kt5833
