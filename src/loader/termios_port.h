#pragma once
// A serial device opened through termios: raw 8N1, no modem control, optional XON/XOFF, reads and
// writes with time-outs through poll().
#include <memory>
#include <optional>
#include <string>

#include "loader/serial_port.h"

namespace vk::loader {

class TermiosPort final : public SerialPort {
public:
    // nullptr with a reason in error when the device cannot be opened or configured.
    static std::unique_ptr<TermiosPort> open(const std::string& path, const PortSettings& settings,
                                             std::string& error);
    ~TermiosPort() override;
    TermiosPort(const TermiosPort&) = delete;
    TermiosPort& operator=(const TermiosPort&) = delete;

    long read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override;
    std::size_t write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout,
                      const std::atomic<bool>* active = nullptr) override;
    void flush() override;

private:
    explicit TermiosPort(int fd) : fd_(fd) {}
    int fd_;
};

// The termios speed constant for a rate in baud; nullopt when the rate is not supported.
std::optional<unsigned> termiosSpeed(int baud);

// The opener the loader uses for real devices.
PortOpener termiosOpener();

} // namespace vk::loader
