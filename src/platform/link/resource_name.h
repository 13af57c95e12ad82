#pragma once
// Resource names of the instrument link, in the VISA style the program stores and builds:
//   serial  "ASRL<n>" or "ASRL<n>::INSTR"; also "ASRL/dev/<name>::INSTR" (a device path)
//   TCP     "TCPIP[<board>]::<address>::<port>::SOCKET"
//   UDP     "UDP[<board>]::<address>::<port>::SOCKET" (our own form: a datagram socket to that peer)
//   GPIB    "GPIB[<board>]::<primary>[::<secondary>][::INSTR]"
//   USB     "USB[<board>]::<vendor>::<product>::<serial>[::<interface>]::RAW" (or ::INSTR)
// Prefixes are case-insensitive. Which device "ASRL<n>" opens is decided in serial_ports.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk::link {

struct ResourceName {
    enum class Kind { Serial, Tcp, Udp, Gpib, Usb };
    Kind kind = Kind::Serial;
    // Serial: the port number, or 0 with a device path.
    int portNumber = 0;
    std::string devicePath;
    // TCP and UDP.
    std::string host;
    std::uint16_t port = 0;
    // GPIB.
    int board = 0;
    int primaryAddress = 0;
    int secondaryAddress = -1; // -1: none
    // USB.
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string serialNumber;
};

// Parses a resource name; nullopt when it is malformed or of an unknown kind.
std::optional<ResourceName> parseResourceName(std::string_view text);

} // namespace vk::link
