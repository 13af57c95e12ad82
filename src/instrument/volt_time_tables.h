#pragma once
// The tables of volts and times per division (`cmdVolt`, `Volt`, `cmdTimeBase`, `Bdt`) and the
// current family's patches of them. Labels are UTF-8.
#include <array>
#include <string>

namespace vk::instrument {

struct VoltTimeTables {
    std::array<double, 17> cmdVolt;     // volts per division
    std::array<std::string, 17> Volt;   // label n+1 names cmdVolt entry n
    std::array<double, 35> cmdTimeBase; // seconds per division, 1e-9 to 200 in 1-2-5 steps
    std::array<std::string, 35> Bdt;    // time-base labels

    static VoltTimeTables standard();
};

// The time-base patch sets of the current family.
enum class TimeBasePatch { None, A, B, C, D };

// From the standard tables: the current family's 2.5 mV entry and the given patch set.
VoltTimeTables currentFamilyTables(TimeBasePatch patch);

} // namespace vk::instrument
