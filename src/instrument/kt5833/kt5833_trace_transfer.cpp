#include "instrument/kt5833/kt5833_trace_transfer.h"

#include "instrument/driver/driver_io.h"
#include "instrument/driver/session_scopes.h"
#include "instrument/driver_status.h"
#include "instrument/kt5833/adif_reply.h"
#include "instrument/kt5833/kt5833_state.h"

namespace vk::instrument::kt5833 {

namespace {
constexpr int kSerialTransferTimeoutMs = 60000;
constexpr int kUsualTimeoutMs = 2000;
} // namespace

link::Status requestTraceReply(link::Session& session, std::string_view name, std::string& reply) {
    reply.clear();
    const std::string request = ":TRACE:DATA? " + std::string(name) + "\n";
    if (session.interfaceType() != link::InterfaceType::Serial) {
        const link::Status s = query(session, request, kTraceReplyMax, reply);
        return s;
    }
    ScopedBinaryReads binary(session);
    ScopedTimeout timeout(session, kSerialTransferTimeoutMs, kUsualTimeoutMs);
    link::Status s = sendCommand(session, request);
    if (s < 0) return s;
    s = readExactly(session, kFirstPartBytes, reply);
    if (s < 0) return s;
    const auto rest = remainingReplyBytes(reply);
    if (!rest) return driver_status::kReplyNotUnderstood;
    if (reply.size() + *rest > kTraceBufferBytes) return link::kErrorBlockTooLarge;
    if (*rest > 0) s = readExactly(session, *rest, reply);
    return s;
}

} // namespace vk::instrument::kt5833
