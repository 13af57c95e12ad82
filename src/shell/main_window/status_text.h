#pragma once
// What the status bar says about the connection.
#include <array>
#include <string>
#include <string_view>

namespace vk::shell {

// The text between the first "::" and the next "::" of an Ethernet resource string
// ("TCPIP0::192.168.0.10::23::SOCKET" gives "192.168.0.10"); empty when it has no "::".
std::string ethernetAddress(std::string_view resource);

// The connection text: the interface name by IdRessource (GPIB, RS232, Ethernet, USB); when
// connected, "RS232 : COM<n>" with the port taken after the first four characters of the RS-232
// resource string, "Ethernet : <address>"; GPIB and USB stay bare. Empty for an unknown interface.
std::string connectionText(int idRessource, const std::array<std::string, 4>& ressource, bool connected);

// The remote-viewer button shows only while connected to a Pavona IV over Ethernet.
constexpr bool remoteViewerVisible(bool connected, int idRessource, bool pavonaIV) {
    return connected && idRessource == 2 && pavonaIV;
}

} // namespace vk::shell
