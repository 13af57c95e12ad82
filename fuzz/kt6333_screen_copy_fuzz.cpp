// A KT6333 screen copy as the instrument sends it (whatever comes before the bitmap's "BM", then
// the bitmap whose header gives its size), over a serial or another link.
#include "control/screen_copy/hardcopy.h"
#include "platform/clock/clock.h"
#include "platform/link/fake_session.h"
#include "platform/paths/paths.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static vk::clock::FakeClock clock;
    static vk::clock::ScopedClock useClock(clock);
    const bool serial = data[0] & 1;
    const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);
    auto device = std::make_shared<vk::link::FakeDevice>(serial ? vk::link::InterfaceType::Serial
                                                                : vk::link::InterfaceType::Tcpip);
    device->answer("*ESR?\n", "0\n");
    device->answer("HCOP:SDUMP\n", reply);
    auto session = vk::link::makeFakeSession(device);
    const std::string name = "____b01_.tmp";
    const auto status = vk::control::DeclencheHardcopy6333(*session, name, serial);
    std::error_code ec;
    const auto file = vk::paths::workFolder() / name;
    const auto written = std::filesystem::file_size(file, ec);
    // Never more than the receive buffer; nothing at all after a failure.
    if (status >= 0 && !ec && written > 160000) __builtin_trap();
    if (status < 0 && std::filesystem::exists(file)) __builtin_trap();
    std::filesystem::remove(file, ec);
    return 0;
}
