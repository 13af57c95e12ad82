/*
 * Finds the ring position that belongs to a scale value read from an instrument. Both lookups
 * first pick the family's table, then search it from the start: volts by exact equality, times by
 * a bracket around a slightly enlarged value. A miss returns a fixed index that is itself a valid
 * position, not an error mark.
 */
#include "control/panel/index_tables.h"

#include "instrument/instrument_state.h"

#include <array>

namespace vk::control {

namespace {
constexpr std::array<double, 17> kCurrentVolts{0.001, 0.0025, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5,
                                               1,     2,      5,     10,   20,   50,   100, 200};
// Runs from the largest range to the smallest, unlike the other two volts tables, so a higher
// index means a finer range.
constexpr std::array<double, 12> kKT6333Volts{80, 40, 16, 8, 4, 1.6, 0.8, 0.4, 0.16, 0.08, 0.04, 0.016};
constexpr std::array<double, 17> kOtherVolts{0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5,
                                             1,     2,     5,     10,   20,   50,   100, 200};

// Seconds per division in 1-2-5 steps.
constexpr std::array<double, 36> kKT6333Times{1e-11, 2e-11, 5e-11, 1e-10, 2e-10, 5e-10, 1e-9, 2e-9, 5e-9,
                                              1e-8,  2e-8,  5e-8,  1e-7,  2e-7,  5e-7,  1e-6, 2e-6, 5e-6,
                                              1e-5,  2e-5,  5e-5,  1e-4,  2e-4,  5e-4,  1e-3, 2e-3, 5e-3,
                                              1e-2,  2e-2,  5e-2,  1e-1,  2e-1,  5e-1,  1e0,  2e0,  5e0};
constexpr std::array<double, 36> kOtherTimes{1e-9, 2e-9, 5e-9, 1e-8, 2e-8, 5e-8, 1e-7, 2e-7, 5e-7,
                                             1e-6, 2e-6, 5e-6, 1e-5, 2e-5, 5e-5, 1e-4, 2e-4, 5e-4,
                                             1e-3, 2e-3, 5e-3, 1e-2, 2e-2, 5e-2, 1e-1, 2e-1, 5e-1,
                                             1e0,  2e0,  5e0,  1e1,  2e1,  5e1,  1e2,  2e2,  5e2};
} // namespace

std::span<const double> voltTable(std::uint8_t family) {
    if (family == instrument::kFamilyCurrent) return kCurrentVolts;
    if (family == instrument::kFamilyKT6333) return kKT6333Volts;
    return kOtherVolts;
}

std::span<const double> timeTable(std::uint8_t family) {
    if (family == instrument::kFamilyKT6333) return kKT6333Times;
    return kOtherTimes;
}

int IndexVolt(std::uint8_t family, double x) {
    const auto table = voltTable(family);
    // Equality needs the value to be the same double as the table's literal: in both 17-entry
    // tables 0.05 gives 5, while 0.051 gives the fallback.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == x) return static_cast<int>(i);
    return kIndexVoltNone;
}

int IndexBdt(std::uint8_t family, double x) {
    const auto t = timeTable(family);
    // The extra tenth lifts a value off its own entry into the gap above, which absorbs small
    // rounding in the reply.
    const double y = 1.1 * x;
    if (family == instrument::kFamilyKT6333) {
        // The window covers two steps, so neighbouring windows overlap and the first match wins:
        // 1e-9 s fits both 6 and 7 and gives 6.
        for (std::size_t i = 1; i <= 34; ++i)
            if (t[i - 1] < y && y < t[i + 1]) return static_cast<int>(i);
        return kIndexBdtNone;
    }
    // 5e-6 s becomes 5.5e-6, between entries 11 and 12, and gives 11. The loop ends at 34 because
    // entry i + 1 is read and the last one is 35.
    for (std::size_t i = 0; i <= 34; ++i)
        if (t[i] < y && y < t[i + 1]) return static_cast<int>(i);
    return kIndexBdtNone;
}

} // namespace vk::control
