// A definite-length block ("#", n, n digits of length, data, two trailing bytes) as an instrument
// sends it, read into a buffer whose size comes from the input's first two bytes.
#include "instrument/binary_block.h"
#include "platform/link/fake_session.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const std::size_t room = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % 4096;
    const bool split = data[2] & 1; // the reply in two messages
    const std::string reply(reinterpret_cast<const char*>(data + 3), size - 3);

    auto device = std::make_shared<vk::link::FakeDevice>(data[2] & 2 ? vk::link::InterfaceType::Serial
                                                                     : vk::link::InterfaceType::Tcpip);
    if (split && reply.size() > 1) {
        device->queue(reply.substr(0, reply.size() / 2));
        device->queue(reply.substr(reply.size() / 2));
    } else {
        device->queue(reply);
    }
    auto session = vk::link::makeFakeSession(device);
    std::vector<std::uint8_t> buffer(room);
    std::size_t count = 0;
    (void)vk::instrument::dvDRL9676_Read_Binary_Data(*session, buffer, count);
    if (count > room) __builtin_trap();
    return 0;
}
