#pragma once
// The forms a stored instrument resource string may take, per interface. A resource string
// read from the configuration file is used only when it has its interface's form.
#include <string_view>

namespace vk::shell::config {

// interfaceIndex: 0 GPIB ("GPIB::1"), 1 RS-232 ("ASRL5"), 2 Ethernet ("TCPIP0::10.0.0.2::23::SOCKET",
// or the address alone as left by an unanswered ping), 3 USB ("USB", a bridge's "ASRL7" or a raw
// USB resource found by the search).
bool isValidResource(int interfaceIndex, std::string_view resource);

} // namespace vk::shell::config
