// Setup files of any content and size through the routing and every family's view.
#include "instrument/setup_view/setup_views.h"
#include "instrument/volt_time_tables.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vk::instrument::setup_view;
    const std::span<const std::uint8_t> bytes(data, size);
    static const auto tables = vk::instrument::VoltTimeTables::standard();
    volatile std::size_t sink = 0;
    const int langue = size > 0 ? data[0] % 6 : 1;
    sink = sink + static_cast<std::size_t>(
                      chooseSetupView(bytes.first(size < kHeadBytes ? size : kHeadBytes), size));
    sink =
        sink + drl9676SetupCells(bytes, countedSize(size), langue, tables.cmdVolt, tables.cmdTimeBase).size();
    // The sizes of each record variant, whatever the bytes.
    for (const std::size_t s : {1640u, 1384u, 1784u, 572u, 1208u, 1360u})
        sink = sink + drl9676SetupCells(bytes, s, langue, tables.cmdVolt, tables.cmdTimeBase).size();
    if (const auto c = kt5833SetupCells(bytes, langue)) sink = sink + c->size();
    if (const auto c = kt6333SetupCells(bytes, langue)) sink = sink + c->size();
    sink = sink + kt7833SetupCells(bytes, langue).size();
    return 0;
}
