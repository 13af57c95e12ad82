/*
 * Sends requests over the session and repeats those whose reply is malformed or not ready. A
 * failed write or read ends the exchange at once with its status. Replies are matched to requests
 * by order alone, so old input has to be discarded before a new request or it would be taken for
 * the answer.
 */
#include "instrument/kt7833/kt7833_exchange.h"

#include "instrument/driver/driver_io.h"

namespace vk::instrument::kt7833 {

void discardInput(link::Session& session) {
    session.flush(link::kFlushReceive);
}

link::Status readRegister(link::Session& session, int address, Pace pace, int& value) {
    const std::string request = readRequest(address);
    for (int attempt = 0; attempt < kMaxTries; ++attempt) {
        if (pace == Pace::WaitAndFlush) {
            waitMs(kRequestWaitMs);
            discardInput(session);
        }
        link::Status s = session.write(request);
        if (s < 0) return s;
        std::string reply;
        s = session.read(reply, kRegisterReplyMax);
        if (s < 0) return s;
        // value changes on a good reply and keeps its old content on every failure.
        if (const auto v = oneWordValue(reply)) {
            value = *v;
            return s;
        }
    }
    session.drainAndFlush(); // no good reply came: what is still arriving is not the next one's
    return link::kErrorTimeout;
}

link::Status writeFrame(link::Session& session, const std::string& frame) {
    return session.write(frame);
}

link::Status requestTrace(link::Session& session, const std::string& request, TraceRequest style,
                          std::string& reply) {
    const long wait = style == TraceRequest::Screen ? kScreenTraceWaitMs : kTraceWaitMs;
    // Fetch does not flush before its first request, so the caller must have discarded the input
    // already.
    const bool flushFirst = style != TraceRequest::Fetch;
    for (int attempt = 0; attempt < kMaxTries; ++attempt) {
        if (flushFirst) {
            discardInput(session);
        } else if (attempt > 0) {
            // A repeated Fetch waits before the write instead of after it.
            waitMs(wait);
            discardInput(session);
        }
        link::Status s = session.write(request);
        if (s < 0) return s;
        if (flushFirst || attempt == 0) waitMs(wait);
        s = session.read(reply, kTraceReplyMax);
        if (s < 0) return s;
        // A reply of any other length is returned as it is, even an empty one; judging it is left
        // to traceSamples.
        if (reply.size() != kNotReadyReplyBytes) return s;
    }
    session.drainAndFlush();
    return link::kErrorTimeout;
}

} // namespace vk::instrument::kt7833
