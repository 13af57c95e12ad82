#pragma once
// Serial sessions over a termios device: raw 8N1, speeds up to 921600 baud, RTS/CTS or
// XON/XOFF flow control.
#include "platform/link/session.h"

#include <memory>
#include <string>

namespace vk::link {

// Opens the serial device at path for the resource resourceName, for this session alone (it locks
// the device): kErrorResourceBusy while another session or program holds that lock. An exclusive
// session also makes every other open of the device fail until it is closed (TIOCEXCL), in
// programs that take no lock too.
Status openSerialSession(const std::string& path, const std::string& resourceName,
                         std::unique_ptr<Session>& out, bool exclusive = false);

// True when baud is one of the speeds a serial session accepts.
bool isSupportedBaudRate(std::uint32_t baud);

} // namespace vk::link
