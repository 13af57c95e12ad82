#include "instrument/driver/driver_io.h"

#include "platform/clock/clock.h"

namespace vk::instrument {

link::Status sendCommand(link::Session& session, std::string_view command) {
    return session.write(command);
}

link::Status query(link::Session& session, std::string_view command, std::size_t maxBytes,
                   std::string& reply) {
    reply.clear();
    const link::Status s = session.write(command);
    if (s < 0) return s;
    waitMs(kQueryWaitMs);
    return session.read(reply, maxBytes);
}

link::Status readExactly(link::Session& session, std::size_t count, std::string& data) {
    link::Status s = link::kSuccess;
    std::size_t got = 0;
    while (got < count) {
        std::string part;
        s = session.read(part, count - got);
        if (s < 0) return s;
        if (part.empty()) return link::kErrorTimeout;
        data += part;
        got += part.size();
    }
    return s;
}

void waitMs(long ms) {
    clock::sleepMs(ms);
}

} // namespace vk::instrument
