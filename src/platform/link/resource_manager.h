#pragma once
// The resource manager: opens sessions from resource names and lists the serial ports and raw
// USB devices present. The default one talks to the system; tests put a FakeResourceManager
// (fake_session.h) in its place.
#include "platform/link/session.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vk::link {

// One serial port as the system lists it. USB bridges carry the ids of their USB device.
struct SerialPortInfo {
    std::string path; // /dev/ttyUSB0
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;
    std::string serialNumber;
};

class ResourceManager {
public:
    virtual ~ResourceManager() = default;
    // Opens a session from a resource name (resource_name.h); a TCP connection waits at most
    // openTimeoutMs.
    virtual Status open(const std::string& resource, std::unique_ptr<Session>& out, int openTimeoutMs = 2000);
    // Serial ports present (through QSerialPortInfo), sorted by path.
    virtual std::vector<SerialPortInfo> serialPorts();
    // Resource names of the raw USB devices of a vendor, in device order.
    virtual std::vector<std::string> findUsbRaw(std::uint16_t vendorId);
};

// Opens a session from a resource name with the system's backends.
Status openResource(const std::string& resource, std::unique_ptr<Session>& out, int openTimeoutMs = 2000);

} // namespace vk::link
