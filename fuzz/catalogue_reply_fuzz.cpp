// Memory listings from the instrument and the routing of a file chosen for export: any bytes.
// The first byte chooses the extension and the listing form; the rest is the reply (or file head).
#include "control/exchange/catalogue_reply.h"
#include "control/exchange/export_route.h"
#include "control/exchange/pavona_transfer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    constexpr std::array<std::string_view, 7> extensions{".trc", ".per", ".cfg", ".bmp", ".png", ".rec", "."};
    const std::uint8_t control = data[0];
    const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view extension = extensions[control % extensions.size()];
    volatile std::size_t sink = 0;
    const auto names = (control & 0x80) ? vk::control::kt6333Names(reply, extension)
                                        : vk::control::currentFamilyNames(reply, extension);
    for (const auto& n : names.names)
        sink = sink + n.size();
    if (const auto entry = vk::control::parseMultiFileEntry(reply)) sink = sink + entry->name.size();
    vk::instrument::InstrumentState setUp;
    setUp.FamilyCode =
        (control & 0x40) ? vk::instrument::kFamilyCurrent : static_cast<std::uint8_t>('A' + control % 12);
    const auto plan = vk::control::planExport({reply, reply.size(), "f.cfg", false}, setUp);
    if (plan.setupStart > reply.size()) __builtin_trap();
    (void)sink;
    return 0;
}
