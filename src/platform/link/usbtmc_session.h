#pragma once
// Raw USB sessions through the kernel's usbtmc device nodes (/dev/usbtmc<n>). Each transfer the
// device sends is one message. The node of a resource is found through sysfs: the USB device
// above /sys/class/usbmisc/usbtmc<n>/device gives the vendor id, product id and serial number.
#include "platform/link/session.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vk::link {

struct UsbtmcDevice {
    std::string node; // /dev/usbtmc<n>
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string serialNumber;
};

// The usbtmc devices present, in node order. The roots are parameters for tests.
std::vector<UsbtmcDevice> listUsbtmcDevices(const std::filesystem::path& classRoot = "/sys/class/usbmisc",
                                            const std::filesystem::path& deviceRoot = "/dev");

// "USB0::0x<vendor>::0x<product>::<serial>::RAW" (a serial number holding ':' or control
// characters is replaced by the node name so that the name stays parseable).
std::string usbResourceName(const UsbtmcDevice& device);

// Opens the usbtmc node at path for resourceName.
Status openUsbtmcSession(const std::string& path, const std::string& resourceName,
                         std::unique_ptr<Session>& out);

} // namespace vk::link
