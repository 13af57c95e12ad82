#include "instrument/instrument_session.h"

#include "instrument/firmware_check.h"
#include "instrument/identification.h"
#include "instrument/instrument_globals.h"
#include "instrument/instrument_hooks.h"
#include "instrument/instrument_probe.h"
#include "instrument/post_identification.h"
#include "instrument/query.h"
#include "instrument/reply_text.h"
#include "platform/clock/clock.h"
#include "platform/message_numbers.h"

namespace vk::instrument {

namespace {

// The current family's liveness check: "\r*IDN?\r" must still be answered, with a whole reply.
bool stillAnswers(link::Session& session) {
    DialCom::Guard busy;
    sendQuery(session, "\r*IDN?\r");
    std::string reply;
    return link::wholeReply(session.read(reply, 50));
}

} // namespace

int OpenDev() {
    auto& g = instrumentGlobals();
    auto& hooks = instrumentHooks();
    if (g.ouverture == 1 && g.session) {
        if (g.SetUp.FamilyCode != kFamilyCurrent || stillAnswers(*g.session)) return 0;
        hooks.popupErreur(-1);
        if (g.session || g.ouverture) dvKT5833_close(g.session);
        return -1;
    }
    g.ouverture = 0;
    int result = -1;
    {
        WaitCursorScope wait;
        if (g.IdRessource >= 0 && g.IdRessource < static_cast<int>(g.ressource.size()))
            result = dvKT5833_init(g.ressource[static_cast<std::size_t>(g.IdRessource)], 1, g.session);
    }
    // Any result but 0 is a failure, a warning (a reply that filled its read count) included.
    if (result == link::kSuccess) {
        g.ouverture = 1;
        return 0;
    }
    if (result == kLoaderHandOver) return -1;
    dvKT5833_close(g.session);
    hooks.popupErreur(msg::Timeout);
    hooks.gestionOptions(29);
    return -1;
}

int dvKT5833_init(const std::string& resourceName, std::int16_t identify,
                  std::unique_ptr<link::Session>& session) {
    auto& g = instrumentGlobals();
    auto& st = g.SetUp;
    clearIdentity(st);
    std::shared_ptr<link::ResourceManager> rm;
    if (const link::Status s = instrumentHooks().openDefaultRM(rm); s < 0 || !rm)
        return s < 0 ? s : link::kErrorSystem;
    session.reset();
    ProbeOutcome probe;
    if (g.IdRessource == kInterfaceUsb) {
        if (const link::Status s = searchUsb(*rm, session, st, g.ressource[kInterfaceUsb], probe); s < 0)
            return s;
        g.interface = static_cast<std::uint16_t>(session->interfaceType());
    } else {
        if (const link::Status s = rm->open(resourceName, session); s < 0) {
            session.reset();
            return s;
        }
        link::Session& s = *session;
        s.setTimeout(500);
        s.setBufferSizes(50000, 50000);
        s.setFlushOnAccess(true, true);
        s.setTermChar(13);
        s.setSuppressEnd(false);
        g.interface = static_cast<std::uint16_t>(s.interfaceType());
        if (s.interfaceType() == link::InterfaceType::Serial) {
            probeSerial(s, st, probe);
        } else if (s.interfaceType() == link::InterfaceType::Tcpip) {
            if (const link::Status p = probeTcp(s, st, probe); p != link::kSuccess) return p;
        }
    }
    session->setTimeout(2000);
    if (identify != 0) {
        if (st.FamilyCode != kFamilyCurrent) {
            if (const auto ended = probeOlderFamilies(rm, session, st, probe)) return *ended;
        }
        const int family = IdentScope(probe.lastReply);
        if (family < 0) {
            // Whatever else the instrument sent is dropped before the attempt fails.
            clock::sleepMs(1000);
            session->flush(link::kFlushAllInput);
            st.FamilyCode = kFamilyUnknown;
            return -1;
        }
        st.FamilyCode = static_cast<std::uint8_t>(family);
        dvKT5833_defaultInstrSetup(*session);
        if (const int r = runPostIdentification(session); r < 0) return r;
    }
    instrumentHooks().afficheCom(1);
    return probe.status;
}

int dvKT5833_initCleanUp(std::shared_ptr<link::ResourceManager>& rm, std::unique_ptr<link::Session>& session,
                         int status) {
    if (session) session->close();
    session.reset();
    rm.reset();
    return status;
}

int dvKT5833_close(std::unique_ptr<link::Session>& session) {
    auto& g = instrumentGlobals();
    auto& hooks = instrumentHooks();
    hooks.closeControlPanel();
    link::Status status = link::kErrorInvalidSession;
    {
        WaitCursorScope wait;
        if (session) {
            if (g.SetUp.FamilyCode == kFamilyCurrent && usesInUseMarker(g.SetUp)) {
                session->write("\rZC:USED 0\r");
                clock::sleepMs(1500);
            }
            clock::sleepMs(500);
            status = session->close();
            session.reset();
        }
        if (g.IdRessource == kInterfaceEthernet) hooks.stopFtpServer();
        g.SetUp.FamilyCode = kFamilyNone;
        g.ouverture = 0;
        hooks.afficheCom(0);
    }
    return status;
}

} // namespace vk::instrument
