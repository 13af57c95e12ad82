#include "instrument/instrument_globals.h"

#include "instrument/drl9676/transfer_state.h"
#include "instrument/kt5833/kt5833_state.h"

namespace vk::instrument {

InstrumentGlobals& instrumentGlobals() {
    static InstrumentGlobals globals;
    return globals;
}

void resetInstrumentGlobals() {
    auto& g = instrumentGlobals();
    if (g.session) g.session->close();
    g = InstrumentGlobals{};
    drl9676::resetTransferState();
    kt5833::resetKT5833State();
}

namespace DialCom {

void set() {
    if (auto* s = instrumentGlobals().session.get()) s->busy().acquire();
}

void clear() {
    if (auto* s = instrumentGlobals().session.get()) s->busy().release();
}

bool isSet() {
    const auto* s = instrumentGlobals().session.get();
    return s && s->busy().isSet();
}

Guard::Guard() : session_(instrumentGlobals().session.get()), took_(false) {
    if (!session_) return;
    took_ = !session_->busy().heldByThisThread();
    session_->busy().acquire();
}

Guard::~Guard() {
    if (took_ && session_ == instrumentGlobals().session.get()) session_->busy().release();
}

} // namespace DialCom

} // namespace vk::instrument
