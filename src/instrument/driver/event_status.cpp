#include "instrument/driver/event_status.h"

#include "instrument/driver/driver_io.h"
#include "instrument/driver_status.h"
#include "platform/text/scan.h"

namespace vk::instrument {

namespace {
constexpr std::size_t kStatusReplyMax = 50;
constexpr unsigned kErrorBits = 0x30; // execution error (bit 4), command error (bit 5)
} // namespace

link::Status eventStatusCheck(link::Session& session) {
    std::string reply;
    const link::Status s = query(session, "*ESR?\n", kStatusReplyMax, reply);
    if (s < 0) return s;
    const auto value = text::TextScanner(reply).readIntByte();
    if (!value) {
        session.drainAndFlush(); // not the status reply: what else is arriving goes with it
        return driver_status::kReplyNotUnderstood;
    }
    if ((*value & kErrorBits) != 0) return driver_status::kCommandRefused;
    return s;
}

} // namespace vk::instrument
