#include "instrument/volt_time_tables.h"

namespace vk::instrument {

VoltTimeTables VoltTimeTables::standard() {
    return VoltTimeTables{
        {0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500},
        {"  1 mV", " 2 mV ", "  5 mV", " 10 mV", " 20 mV", " 50 mV", "100 mV", "200 mV", "500 mV", "  1 V",
         "  2 V", "  5 V", " 10 V", " 20 V", " 50 V", "100 V", "200 V"},
        {1e-9, 2e-9, 5e-9, 1e-8, 2e-8, 5e-8, 1e-7, 2e-7, 5e-7, 1e-6, 2e-6, 5e-6,
         1e-5, 2e-5, 5e-5, 1e-4, 2e-4, 5e-4, 1e-3, 2e-3, 5e-3, 1e-2, 2e-2, 5e-2,
         0.1,  0.2,  0.5,  1,    2,    5,    10,   20,   50,   100,  200},
        {"1 ns", "2 ns",   "5 ns", "10 ns", "20 ns", "50 ns", "100 ns", "200 ns", "500 ns",
         "1 µs", "2 µs  ", "5 µs", "10 µs", "20 µs", "50 µs", "100 µs", "200 µs", "500 µs",
         "1 ms", "2 ms",   "5 ms", "10 ms", "20 ms", "50 ms", "100 ms", "200 ms", "500 ms",
         "1 s",  "2 s",    "5 s",  "10 s",  "20 s",  "50 s",  "100 s",  "200 s"},
    };
}

VoltTimeTables currentFamilyTables(TimeBasePatch patch) {
    VoltTimeTables t = VoltTimeTables::standard();
    t.cmdVolt[0] = 0.0025;
    t.Volt[1] = "2.5 mV";
    auto set = [&t](std::size_t index, double seconds, const char* label) {
        t.cmdTimeBase[index] = seconds;
        t.Bdt[index] = label;
    };
    switch (patch) {
    case TimeBasePatch::A:
        set(13, 2.5e-5, "25 µs");
        [[fallthrough]];
    case TimeBasePatch::B:
        set(4, 2.5e-8, "25 ns");
        set(6, 1.25e-7, "125 ns");
        set(7, 2.5e-7, "250 ns");
        set(10, 2.5e-6, "2.5 µs");
        break;
    case TimeBasePatch::D:
        set(23, 0.04, "40 ms");
        [[fallthrough]];
    case TimeBasePatch::C:
        set(4, 2.5e-8, "25 ns");
        set(11, 4e-6, "4 µs");
        break;
    case TimeBasePatch::None:
        break;
    }
    return t;
}

} // namespace vk::instrument
