#pragma once
// Finding the instrument on the wire, for `dvKT5833_init`: the serial speed search, the TCP/IP
// probe, the USB search and the older families' probes.
#include "instrument/instrument_state.h"
#include "platform/link/resource_manager.h"
#include "platform/link/session.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vk::instrument {

// Serial speed search order.
inline constexpr std::array<std::uint32_t, 5> kSerialSpeeds{115200, 57600, 38400, 19200, 9600};
// USB bridges: the vendor whose serial bridges the search tries, and how many at most.
inline constexpr std::uint16_t kBridgeVendorId = 0x10C4;
inline constexpr std::size_t kMaxBridges = 20;
// Vendor id of the raw USB instruments.
inline constexpr std::uint16_t kRawUsbVendorId = 0x6A3C;

struct ProbeOutcome {
    link::Status status = link::kSuccess; // the probing stage's status
    std::string lastReply;                // the reply read last
};

// Serial resource: speed search; for a current-family reply the family, identification text and
// speed switch; when no speed answers, 19200 baud and line feed for the older families' probe.
void probeSerial(link::Session& session, InstrumentState& state, ProbeOutcome& out);

// TCP/IP resource: one identification request; a negative status ends the attempt.
link::Status probeTcp(link::Session& session, InstrumentState& state, ProbeOutcome& out);

// USB: the bridges, then a raw USB device, then every serial port. The session found is left in
// session and its resource name in usbResource; -1 when nothing answered.
link::Status searchUsb(link::ResourceManager& rm, std::unique_ptr<link::Session>& session,
                       InstrumentState& state, std::string& usbResource, ProbeOutcome& out);

// The older families' probe. nullopt: identification follows on out.lastReply; otherwise the
// result that ends the attempt (0 for a KT7833 instrument, identified here).
std::optional<int> probeOlderFamilies(std::shared_ptr<link::ResourceManager>& rm,
                                      std::unique_ptr<link::Session>& session, InstrumentState& state,
                                      ProbeOutcome& out);

} // namespace vk::instrument
