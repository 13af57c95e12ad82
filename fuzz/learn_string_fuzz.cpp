// The KT5833 learn-string setup save fed arbitrary identification and learn-string replies (the
// first byte chooses the split), then the restore of what it saved.
#include "instrument/instrument_globals.h"
#include "instrument/kt5833/dvkt5833.h"
#include "platform/clock/clock.h"
#include "platform/link/fake_session.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Runs both directions against one fake device whose queued replies are three overlapping pieces
// of the input. The bits of the first byte pick the family code, Setup value and link type; the
// second byte gives the split.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    vk::clock::FakeClock clock;
    vk::clock::ScopedClock useClock(clock);
    auto& g = vk::instrument::instrumentGlobals();
    g.SetUp.FamilyCode = (data[0] & 1) ? 'F' : 'A';
    g.Setup = (data[0] & 1) ? 61 : 57;
    // The text is size - 2 bytes long, so the split cannot pass its end and substr cannot throw:
    // 10 input bytes with data[1] = 200 give a split of 8 and an empty second reply.
    const std::size_t split = std::min<std::size_t>(data[1], size - 2);
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    auto device = std::make_shared<vk::link::FakeDevice>((data[0] & 2) ? vk::link::InterfaceType::Serial
                                                                       : vk::link::InterfaceType::Gpib);
    for (const char* c : {"*IDN?\n", "*LRN?\n", "*ESR?\n", "INP1:COUP?\n", "INP2:COUP?\n", "TIM:MODE?\n",
                          "TRIG:B?\n", "DISP:TRAC:X:LEFT?\n"})
        device->answer(c, "");
    device->queue(text.substr(0, split)).queue(text.substr(split)).queue(text.substr(split / 2));
    auto session = vk::link::makeFakeSession(device);
    std::vector<std::uint8_t> buffer(150, 0);
    vk::instrument::dvKT5833_readWriteSetup(*session, 1, buffer);
    // Only the first '#' among the first 100 bytes counts, so the second call gets at least 51 of
    // the 150 bytes; without a '#' it is not made.
    for (std::size_t i = 0; i < 100; ++i)
        if (buffer[i] == '#') {
            vk::instrument::dvKT5833_readWriteSetup(*session, 0, std::span(buffer).subspan(i));
            break;
        }
    return 0;
}
