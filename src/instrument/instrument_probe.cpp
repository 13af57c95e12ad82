#include "instrument/instrument_probe.h"

#include "instrument/instrument_hooks.h"
#include "instrument/instrument_session.h"
#include "instrument/query.h"
#include "instrument/reply_text.h"
#include "platform/clock/clock.h"
#include "platform/link/serial_ports.h"

#include <initializer_list>
#include <string_view>

namespace vk::instrument {

namespace {

constexpr std::string_view kIdentify = "\r*IDN?\r";
constexpr std::size_t kProbeReply = 50;
constexpr std::size_t kLongReply = 3000;
constexpr std::size_t kProbeBuffers = 50000;

struct BridgeSpeed {
    std::uint32_t baud;
    std::initializer_list<std::string_view> patterns;
};

const BridgeSpeed kBridgeSpeeds[] = {
    {921600, {"DRL"}},
    {460800, {"KT4", "2581683"}},
    {115200, {"KT", "2581683", "DRL"}},
    {57600, {"KT73", "RW2", "PLX7"}},
};

void setProbeBuffers(link::Session& s) {
    s.setBufferSizes(kProbeBuffers, kProbeBuffers);
    s.setFlushOnAccess(true, true);
}

void acceptCurrentFamily(InstrumentState& st, const std::string& reply) {
    st.FamilyCode = kFamilyCurrent;
    st.identificationText = identificationTextOf(reply);
}

// One bridge: every row of the speed table until a reply holds one of the row's patterns.
bool probeBridge(link::Session& s, InstrumentState& st, ProbeOutcome& out) {
    s.setTimeout(200);
    setProbeBuffers(s);
    s.setFlowControl(link::FlowControl::RtsCts);
    s.setTermChar(13);
    s.setSerialEndIn(link::SerialEndIn::TermChar);
    for (const auto& row : kBridgeSpeeds) {
        if (s.setBaudRate(row.baud) < 0) continue;
        sendQuery(s, kIdentify);
        std::string raw;
        const link::Status status = s.read(raw, kProbeReply);
        if (raw.empty()) continue;
        const std::string reply = replyAsText(raw, true);
        if (!containsAnyNoCase(reply, row.patterns)) continue;
        acceptCurrentFamily(st, reply);
        out = {status, reply};
        return true;
    }
    return false;
}

bool probeRawUsb(link::ResourceManager& rm, std::unique_ptr<link::Session>& session, InstrumentState& st,
                 const std::string& name, ProbeOutcome& out) {
    std::unique_ptr<link::Session> s;
    if (rm.open(name, s) < 0 || !s) return false;
    s->setTermChar(13);
    s->setTimeout(200);
    setProbeBuffers(*s);
    s->setSuppressEnd(false);
    sendQuery(*s, kIdentify);
    std::string raw;
    const link::Status status = s->read(raw, kProbeReply);
    const std::string reply = replyAsText(raw);
    if (!containsNoCase(reply, "DRL")) return false;
    acceptCurrentFamily(st, reply);
    out = {status, reply};
    session = std::move(s);
    return true;
}

bool probeSerialPort(link::ResourceManager& rm, std::unique_ptr<link::Session>& session, InstrumentState& st,
                     const std::string& name, ProbeOutcome& out) {
    std::unique_ptr<link::Session> s;
    if (rm.open(name, s) < 0 || !s) return false;
    s->setTimeout(100);
    s->setTermChar(13);
    sendQuery(*s, kIdentify);
    std::string raw;
    const link::Status status = s->read(raw, kProbeReply);
    if (raw.empty()) return false;
    const std::string reply = replyAsText(raw, true);
    if (!containsAnyNoCase(reply, {"KT2", "2587619"})) return false;
    acceptCurrentFamily(st, reply);
    out = {status, reply};
    session = std::move(s);
    return true;
}

std::string listedSerialName(const std::string& path) {
    std::string name = link::serialResourceName(path);
    if (name.size() < 7 || name.compare(name.size() - 7, 7, "::INSTR") != 0) name += "::INSTR";
    return name;
}

} // namespace

void probeSerial(link::Session& s, InstrumentState& st, ProbeOutcome& out) {
    s.setFlowControl(link::FlowControl::RtsCts);
    s.setTermChar(13);
    s.setSerialEndIn(link::SerialEndIn::TermChar);
    for (const std::uint32_t speed : kSerialSpeeds) {
        s.setBaudRate(speed);
        sendQuery(s, kIdentify);
        std::string raw;
        out.status = s.read(raw, kProbeReply);
        if (out.status != link::kSuccess) continue;
        out.lastReply = replyAsText(raw);
        if (!hasCurrentFamilyPattern(out.lastReply)) return;
        acceptCurrentFamily(st, out.lastReply);
        if (speed != 115200 && containsNoCase(out.lastReply, "DRL")) {
            s.write("SYST:COMM:SER:BAUD 115200\r");
            clock::sleepMs(100);
            s.setBaudRate(115200);
            s.write("\r*CLS\r");
        }
        s.write("SYST:COMM:SER:CONT:DTR 1\r");
        clock::sleepMs(500);
        s.write("\r\r\r");
        return;
    }
    s.setBaudRate(19200);
    s.setTermChar(10);
}

link::Status probeTcp(link::Session& s, InstrumentState& st, ProbeOutcome& out) {
    sendQuery(s, kIdentify);
    std::string raw;
    out.status = s.read(raw, kProbeReply);
    // Only a whole reply identifies: one longer than the read count fails as a time-out does.
    if (!link::wholeReply(out.status)) return out.status;
    out.lastReply = replyAsText(raw);
    if (hasCurrentFamilyPattern(out.lastReply)) st.FamilyCode = kFamilyCurrent;
    st.identificationText = identificationTextOf(out.lastReply);
    return out.status;
}

link::Status searchUsb(link::ResourceManager& rm, std::unique_ptr<link::Session>& session,
                       InstrumentState& st, std::string& usbResource, ProbeOutcome& out) {
    session.reset();
    const auto ports = rm.serialPorts();
    std::size_t bridges = 0;
    for (const auto& port : ports) {
        if (port.vendorId != kBridgeVendorId) continue;
        if (++bridges > kMaxBridges) break;
        const std::string name = link::serialResourceName(port.path);
        std::unique_ptr<link::Session> s;
        // A bridge whose port cannot be opened is skipped.
        if (rm.open(name, s) < 0 || !s) continue;
        if (probeBridge(*s, st, out)) {
            usbResource = name;
            session = std::move(s);
            return link::kSuccess;
        }
    }
    const auto raw = rm.findUsbRaw(kRawUsbVendorId);
    if (!raw.empty()) {
        usbResource = raw.front();
        // A raw device that does not answer as expected is skipped: the serial ports follow.
        if (probeRawUsb(rm, session, st, raw.front(), out)) return link::kSuccess;
    }
    if (ports.empty()) return -1;
    for (const auto& port : ports) {
        const std::string name = listedSerialName(port.path);
        if (probeSerialPort(rm, session, st, name, out)) {
            usbResource = name;
            return link::kSuccess;
        }
    }
    return -1;
}

std::optional<int> probeOlderFamilies(std::shared_ptr<link::ResourceManager>& rm,
                                      std::unique_ptr<link::Session>& session, InstrumentState& st,
                                      ProbeOutcome& out) {
    link::Session& s = *session;
    std::string reply;
    if (sendQuery(s, "\n*IDN?\n") < 0) {
        // The KT7833 family answers register frames only.
        s.setFlowControl(link::FlowControl::XonXoff);
        s.setTermChar(5);
        sendQuery(s, std::string_view("\x02"
                                      "00010000001"
                                      "\x03",
                                      13));
        link::Status status = s.read(reply, kProbeReply);
        if (status < 0) return dvKT5833_initCleanUp(rm, session, status);
        if (reply.empty() || reply[0] != 6) return -1;
        st.FamilyCode = kFamilyKT7833;
        if ((status = sendQuery(s, std::string_view("\x02"
                                                    "000500000005"
                                                    "\x03",
                                                    14))) < 0)
            return status;
        if ((status = s.read(reply, kProbeReply)) < 0) return status;
        instrumentHooks().afficheCom(1);
        return 0;
    }
    clock::sleepMs(500);
    link::Status status = s.read(reply, kLongReply);
    if (status < 0) {
        if (s.interfaceType() != link::InterfaceType::Serial) return status;
        s.setBaudRate(9600);
        s.write("\n\n");
        if (const link::Status w = sendQuery(s, "*IDN?\n"); w < 0)
            return dvKT5833_initCleanUp(rm, session, w);
        if ((status = s.read(reply, kLongReply)) < 0) return status;
    }
    out = {status, replyAsText(reply)};
    return std::nullopt;
}

} // namespace vk::instrument
