#include "platform/link/usbtmc_session.h"

#include "platform/link/file_descriptor.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <linux/usb/tmc.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vk::link {

namespace fs = std::filesystem;

namespace {

std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    if (line.size() > 255) line.resize(255);
    return line;
}

std::optional<std::uint16_t> hexId(const std::string& text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end == text.data() || value > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

class UsbtmcSession final : public Session {
public:
    UsbtmcSession(FileDescriptor fd, std::string resourceName)
        : Session(InterfaceType::Usb, std::move(resourceName)), fd_(std::move(fd)) {}

protected:
    Status sendBytes(std::span<const std::uint8_t> data, std::size_t& written, Deadline deadline) override {
        setDeviceTimeout(deadline);
        return writeUntilDone(
            fd_.get(), data, written, deadline,
            [this](const std::uint8_t* bytes, std::size_t size) { return ::write(fd_.get(), bytes, size); },
            [](int error) { return error == ETIMEDOUT ? kErrorTimeout : kErrorIo; });
    }

    // The usbtmc driver waits inside read() for at most its own time-out, which follows ours.
    Status receiveBytes(std::vector<std::uint8_t>& into, std::size_t max, Deadline deadline,
                        bool& end) override {
        setDeviceTimeout(deadline);
        for (;;) {
            const ssize_t n = appendRead(into, max, [this](std::uint8_t* buffer, std::size_t size) {
                return ::read(fd_.get(), buffer, size);
            });
            if (n > 0) {
                end = true;
                return kSuccess;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == ETIMEDOUT) return kErrorTimeout;
            if (n == 0) {
                if (std::chrono::steady_clock::now() >= deadline) return kErrorTimeout;
                continue;
            }
            return kErrorIo;
        }
    }

    // What the device has not sent yet stays there; what was received is dropped by the caller.
    void discardInput() override {}

    Status closeDevice() override { return fd_.reset() == 0 ? kSuccess : kErrorIo; }

private:
    void setDeviceTimeout(Deadline deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The driver refuses time-outs below 100 ms.
        const std::uint32_t ms =
            static_cast<std::uint32_t>(std::clamp<long long>(left.count(), 100, 0x7FFFFFFF));
        ::ioctl(fd_.get(), USBTMC_IOCTL_SET_TIMEOUT, &ms);
    }

    FileDescriptor fd_;
};

} // namespace

std::vector<UsbtmcDevice> listUsbtmcDevices(const fs::path& classRoot, const fs::path& deviceRoot) {
    std::vector<UsbtmcDevice> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(classRoot, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("usbtmc", 0) != 0) continue;
        // device -> the USB interface; its parent directory is the USB device.
        const fs::path interfaceDir = fs::canonical(entry.path() / "device", ec);
        if (ec) {
            ec.clear();
            continue;
        }
        const fs::path usbDevice = interfaceDir.parent_path();
        const auto vendor = hexId(firstLine(usbDevice / "idVendor"));
        const auto product = hexId(firstLine(usbDevice / "idProduct"));
        if (!vendor || !product) continue;
        found.push_back({(deviceRoot / name).string(), *vendor, *product, firstLine(usbDevice / "serial")});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.node < b.node; });
    return found;
}

std::string usbResourceName(const UsbtmcDevice& device) {
    std::string serial = device.serialNumber;
    const bool plain = !serial.empty() && std::all_of(serial.begin(), serial.end(), [](char c) {
        return std::isgraph(static_cast<unsigned char>(c)) && c != ':';
    });
    if (!plain) serial = fs::path(device.node).filename().string();
    return fmt::format("USB0::0x{:04X}::0x{:04X}::{}::RAW", device.vendorId, device.productId, serial);
}

Status openUsbtmcSession(const std::string& path, const std::string& resourceName,
                         std::unique_ptr<Session>& out) {
    FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd.valid()) return errno == ENOENT || errno == ENODEV ? kErrorResourceNotFound : kErrorIo;
    out = std::make_unique<UsbtmcSession>(std::move(fd), resourceName);
    return kSuccess;
}

} // namespace vk::link
