/*
 * Fetches one trace reply and hands it over whole or not at all. After the first read, the block
 * header tells how many bytes are still missing, and the same exact read then completes the reply
 * on serial and other links alike. Failures from that first read on go through refuseReply, which
 * empties the reply and drains the link so that late bytes are not taken for the next answer.
 */
#include "instrument/kt5833/kt5833_trace_transfer.h"

#include "instrument/driver/driver_io.h"
#include "instrument/driver/session_scopes.h"
#include "instrument/driver_status.h"
#include "instrument/kt5833/adif_reply.h"
#include "instrument/kt5833/kt5833_state.h"
#include "instrument/kt5833/kt5833_tables.h"

#include <optional>

namespace vk::instrument::kt5833 {

namespace {
constexpr int kSerialTransferTimeoutMs = 60000;
} // namespace

link::Status requestTraceReply(link::Session& session, std::string_view name, std::string& reply) {
    reply.clear();
    const std::string request = ":TRACE:DATA? " + std::string(name) + "\n";
    const bool serial = session.interfaceType() == link::InterfaceType::Serial;
    // Held as optionals outside the branch so that the serial settings last until the second part
    // has been read, not just to the end of the else block.
    std::optional<ScopedBinaryReads> binary;
    std::optional<ScopedTimeout> timeout;
    link::Status s = link::kSuccess;
    if (!serial) {
        // One read takes the reply; a reply that came in pieces is completed as its header says.
        s = query(session, request, kTraceReplyMax, reply);
    } else {
        binary.emplace(session);
        timeout.emplace(session, kSerialTransferTimeoutMs, kt5833::kUsualTimeoutMs);
        s = sendCommand(session, request);
        if (s < 0) return s;
        s = readExactly(session, kFirstPartBytes, reply);
    }
    if (s < 0) return refuseReply(session, s, reply);
    const auto rest = remainingReplyBytes(reply);
    if (!rest) return refuseReply(session, driver_status::kReplyNotUnderstood, reply);
    // Checked before the rest is read: with 160 bytes in hand, 16344 more just fit the 16504, and
    // 16345 are refused.
    if (reply.size() + *rest > kTraceBufferBytes)
        return refuseReply(session, link::kErrorBlockTooLarge, reply);
    if (*rest > 0) s = readExactly(session, *rest, reply);
    // Over the other links the one read was the reply: what it lacks is not understood.
    if (s < 0) return refuseReply(session, serial ? s : driver_status::kReplyNotUnderstood, reply);
    return s;
}

link::Status refuseReply(link::Session& session, link::Status status, std::string& reply) {
    reply.clear();
    session.drainAndFlush();
    return status;
}

} // namespace vk::instrument::kt5833
