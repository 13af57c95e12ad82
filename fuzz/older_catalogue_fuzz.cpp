// The older families' catalogue answers turned into list items, and the KT6333 settings read-back
// fed with replies (the input split at line feeds, one reply per query).
#include "control/older/catalogue.h"
#include "control/older/readback6333.h"
#include "platform/clock/clock.h"
#include "platform/link/fake_session.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The queries' fixed waits pass at once.
    static vk::clock::FakeClock fakeClock;
    static vk::clock::ScopedClock scopedClock(fakeClock);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vk::control::older::kt5833CatalogueItems(text);
    vk::control::older::kt7833CatalogueItems(text);
    vk::control::older::acceptableTraceName(text);

    auto device = std::make_shared<vk::link::FakeDevice>();
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end + 1;
        device->queue(std::string(text.substr(from, stop - from)));
        from = stop;
    }
    const auto session = vk::link::makeFakeSession(device);
    vk::control::older::Settings6333 out;
    vk::control::older::readSettings6333(*session, out);
    return 0;
}
