#pragma once
// The loader's view of a serial port: raw bytes in and out with time-outs. The real port is a
// serial session of the platform link layer (link_port.h); tests use fakes.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace vk::loader {

struct PortSettings {
    int baud = 115200; // 8 data bits, no parity, 1 stop bit, no RTS/CTS
    bool xonXoff = true;
};

// Asked while a write waits: false ends it.
using KeepGoing = std::function<bool()>;

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Reads what is waiting, waiting at most timeout for the first byte. Returns the count read,
    // 0 on time-out, -1 when the port failed.
    virtual long read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) = 0;
    // Writes data, giving up when timeout passes without progress or when active (if given)
    // answers false. Returns the count written.
    virtual std::size_t write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout,
                              const KeepGoing& active = {}) = 0;
    // Empties both queues.
    virtual void flush() = 0;
};

// A port to try: its display name ("ttyUSB0") and its device path.
struct PortCandidate {
    std::string name;
    std::string path;
};

// Opens a candidate; nullptr (with a reason in error) when it cannot be opened.
using PortOpener =
    std::function<std::unique_ptr<SerialPort>(const PortCandidate&, const PortSettings&, std::string& error)>;

} // namespace vk::loader
