#pragma once
// A serial port of the platform's link layer seen as the loader's SerialPort: an exclusive serial
// session (raw 8N1, no modem control, optional XON/XOFF) whose reads and writes take what the
// device offers at once, waiting in short pauses up to the caller's time-out.
#include <memory>
#include <string>

#include "loader/serial_port.h"
#include "platform/link/session.h"

namespace vk::loader {

class LinkPort final : public SerialPort {
public:
    // nullptr with a reason in error when the device cannot be opened or configured.
    static std::unique_ptr<LinkPort> open(const std::string& path, const PortSettings& settings,
                                          std::string& error);
    // Output still held back (an XOFF) is dropped so that closing does not wait for it.
    ~LinkPort() override;
    LinkPort(const LinkPort&) = delete;
    LinkPort& operator=(const LinkPort&) = delete;

    long read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override;
    std::size_t write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout,
                      const KeepGoing& active = {}) override;
    void flush() override;

private:
    explicit LinkPort(std::unique_ptr<vk::link::Session> session) : session_(std::move(session)) {}
    std::unique_ptr<vk::link::Session> session_;
};

// The opener the loader uses for real devices.
PortOpener linkOpener();

} // namespace vk::loader
