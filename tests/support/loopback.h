#pragma once
// Loopback sockets for tests: a socket bound to 127.0.0.1 on a port the system picks.
#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vk::testing {

// A socket of `type` (SOCK_STREAM or SOCK_DGRAM) bound to a free loopback port, given in `port`.
inline int boundSocket(int type, std::uint16_t& port) {
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// A loopback port with nothing listening on it.
inline std::uint16_t closedPort() {
    std::uint16_t port = 0;
    ::close(boundSocket(SOCK_STREAM, port));
    return port;
}

} // namespace vk::testing
