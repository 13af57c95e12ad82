#pragma once
// The standard tables of volts and seconds per division that the older families' trace files
// index, as pure numbers. The decoders always use these unpatched values, whatever instrument is
// connected; the instrument side keeps its own labelled copy for the Control panel.
#include <array>

namespace vk::files::older {

// Volts per division by the KT6333 volts index (17 entries).
inline constexpr std::array<double, 17> kVoltsPerDivision{0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1,
                                                          2,     5,     10,   20,   50,   100, 200, 500};

// Seconds per division, 1e-9 to 200 in 1-2-5 steps (35 entries).
inline constexpr std::array<double, 35> kSecondsPerDivision{
    1e-9, 2e-9, 5e-9, 1e-8, 2e-8, 5e-8, 1e-7, 2e-7, 5e-7, 1e-6, 2e-6, 5e-6,
    1e-5, 2e-5, 5e-5, 1e-4, 2e-4, 5e-4, 1e-3, 2e-3, 5e-3, 1e-2, 2e-2, 5e-2,
    0.1,  0.2,  0.5,  1,    2,    5,    10,   20,   50,   100,  200};

// Volts per division of the KT7833 family by its volts index (range + 3 x probe factor).
inline constexpr std::array<double, 18> kKT7833VoltsPerDivision{
    0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500};

// A KT7833 volts or time index that says the settings of a stored trace were not known.
inline constexpr int kKT7833UnknownIndex = 1000;
// The KT7833 time index counts from 5 ns per division: entry index + 2 of the table above.
inline constexpr int kKT7833TimeIndexShift = 2;

} // namespace vk::files::older
