#include "instrument/driver/session_scopes.h"

namespace vk::instrument {

ScopedTimeout::ScopedTimeout(link::Session& session, int duringMs, int afterMs)
    : session_(session), afterMs_(afterMs) {
    session_.setTimeout(duringMs);
}

ScopedTimeout::~ScopedTimeout() {
    session_.setTimeout(afterMs_);
}

ScopedBinaryReads::ScopedBinaryReads(link::Session& session)
    : session_(session), serial_(session.interfaceType() == link::InterfaceType::Serial) {
    if (serial_) status_ = session_.setSerialEndIn(link::SerialEndIn::None);
}

ScopedBinaryReads::~ScopedBinaryReads() {
    if (serial_) session_.setSerialEndIn(link::SerialEndIn::TermChar);
}

} // namespace vk::instrument
