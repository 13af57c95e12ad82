#pragma once
// Network sessions: a TCP stream socket (the end of a message is the end of what one receive
// brought when nothing more is waiting) and a UDP socket bound to one peer (one datagram is one
// message; datagrams from any other sender are not received).
#include "platform/link/session.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vk::link {

Status openTcpSession(const std::string& host, std::uint16_t port, int openTimeoutMs,
                      const std::string& resourceName, std::unique_ptr<Session>& out);
Status openUdpSession(const std::string& host, std::uint16_t port, const std::string& resourceName,
                      std::unique_ptr<Session>& out);

// True when a TCP connection to host:port is accepted within timeoutMs (it is closed at once).
bool tcpReachable(const std::string& host, std::uint16_t port, int timeoutMs);

} // namespace vk::link
