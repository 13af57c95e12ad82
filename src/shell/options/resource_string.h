#pragma once
// `ResourceString`: the instrument's resource string as the communication dialog builds it from
// the interface and the address fields, and the address numbers read back from a stored one.
// Pure functions (no UI).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk::shell::options {

// "GPIB::<n>", "ASRL<n>" or "USB" (n unused). nullopt for Ethernet and other interfaces.
std::optional<std::string> plainResourceString(int interfaceIndex, int n);

// The dotted address of the four fields ("192.168.0.10").
std::string dottedAddress(const std::array<int, 4>& fields);

// "TCPIP0::<host>::<port>::SOCKET".
std::string ethernetResourceString(std::string_view host, std::uint16_t port);

// The address number of a stored GPIB ("GPIB::%i") or RS-232 ("ASRL%i") resource string.
std::optional<int> storedAddress(int interfaceIndex, std::string_view resource);

// The numbers read from a stored Ethernet resource string with "TCPIP0::%i.%i.%i.%i": those
// read before the first that could not be (0 to 4 of them).
std::array<std::optional<int>, 4> storedIpFields(std::string_view resource);

} // namespace vk::shell::options
