// The definite-length block reader over any reply, into a small buffer.
#include "instrument/binary_block.h"
#include "platform/link/fake_session.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto device = std::make_shared<vk::link::FakeDevice>();
    // The first byte splits the reply in two messages, as two network receives would.
    const std::size_t cut = size > 0 ? data[0] % (size + 1) : 0;
    const std::string reply(reinterpret_cast<const char*>(data), size);
    if (cut > 0) device->queue(reply.substr(0, cut));
    if (cut < size) device->queue(reply.substr(cut));
    const auto session = vk::link::makeFakeSession(device);
    std::vector<std::uint8_t> buffer(3000);
    std::size_t count = 0;
    vk::instrument::dvDRL9676_Read_Binary_Data(*session, buffer, count);
    vk::instrument::dvDRL9676_Read_Binary_Data(*session, buffer, count);
    return 0;
}
