#pragma once
// The PC's own IPv4 addresses, as the system lists its interfaces.
#include <string>
#include <vector>

namespace vk::shell::options {

// Dotted addresses of the interfaces that are up, loopback excluded, in the system's order
// (each once); empty when they cannot be read.
std::vector<std::string> localIpv4Addresses();

} // namespace vk::shell::options
