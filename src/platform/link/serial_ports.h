#pragma once
// Which device a serial resource opens: the one rule that maps "ASRL<n>" to a device path.
//
//  1. The override table: entries set in-process with setSerialPortOverride (tests), then the
//     environment variable VKDORAN_ASRL_PORTS, a list "<n>=<path>" separated by ';'
//     (for example "5=/dev/ttyAMA0;6=/tmp/ttyV0"). A path is taken when it is absolute and is a
//     character device (links followed) or does not exist yet; any other entry is said once on
//     standard error and its number opens no port.
//  2. Otherwise by number: ASRL1 to ASRL99 are /dev/ttyS0 to /dev/ttyS98 (COM<n> is ttyS<n-1>),
//     ASRL100 to ASRL199 are the USB serial bridges /dev/ttyUSB0 to /dev/ttyUSB99, and
//     ASRL200 to ASRL299 the USB modem-class ports /dev/ttyACM0 to /dev/ttyACM99.
//
// The reverse mapping gives the resource name of a device found by enumeration: "ASRL<n>" when a
// number maps to that path, else "ASRL<path>::INSTR".
#include <optional>
#include <string>

namespace vk::link {

// The device path of "ASRL<n>", or nullopt when no rule covers n.
std::optional<std::string> serialDevicePath(int portNumber);

// The port number whose device is path (override table first), or nullopt.
std::optional<int> serialPortNumber(const std::string& path);

// "ASRL<n>" for a device that has a number, else "ASRL<path>::INSTR".
std::string serialResourceName(const std::string& path);

// In-process override table (consulted before the environment variable).
void setSerialPortOverride(int portNumber, const std::string& path);
void clearSerialPortOverride(int portNumber);

// Sets an override for the life of this object.
class ScopedSerialPortOverride {
public:
    ScopedSerialPortOverride(int portNumber, const std::string& path);
    ~ScopedSerialPortOverride();
    ScopedSerialPortOverride(const ScopedSerialPortOverride&) = delete;
    ScopedSerialPortOverride& operator=(const ScopedSerialPortOverride&) = delete;

private:
    int portNumber_;
};

} // namespace vk::link
