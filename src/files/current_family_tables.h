#pragma once
// Constants of the current family's trace files: the vertical range and time-base tables, the
// time-base entries that each format replaces, and the two sample codes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vk::files::current {

// Volts per division by range index.
inline constexpr std::array<double, 16> kRangeTable{0.0025, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5,
                                                    1,      2,     5,    10,   20,   50,  100, 200};

// Seconds per division by time-base index: 1-2-5 from 1 ns to 200 s.
inline constexpr std::array<double, 35> kTimeBaseTable{1e-9, 2e-9, 5e-9, 1e-8, 2e-8, 5e-8, 1e-7, 2e-7, 5e-7,
                                                       1e-6, 2e-6, 5e-6, 1e-5, 2e-5, 5e-5, 1e-4, 2e-4, 5e-4,
                                                       1e-3, 2e-3, 5e-3, 1e-2, 2e-2, 5e-2, 1e-1, 2e-1, 5e-1,
                                                       1,    2,    5,    10,   20,   50,   100,  200};

struct TimeBaseReplacement {
    int index;
    double secondsPerDivision;
};

enum class TimeBaseVariant {
    Plain,    // no replacement
    ScpiBit5, // header byte 0 has 0x20
    ScpiBit6, // 0x40 (without 0x20), file not 100034 bytes
    ScpiBit7, // 0x80 (without 0x20), file not 100034 bytes
    Handheld,
    MultiChannel,
};

std::span<const TimeBaseReplacement> replacements(TimeBaseVariant variant);
// The variant a ScpiTraceFile's flag byte and size select.
TimeBaseVariant scpiVariant(std::uint8_t flags, std::size_t fileSize);

// Table entries; nullopt for an index outside the table.
std::optional<double> timeBase(int index, TimeBaseVariant variant);
std::optional<double> range(int index);

// The no-sample marker of the 32-bit words.
inline constexpr std::uint32_t kNoSample = 0x80000000u;

// 20-bit code of a 32-bit word, in raw units (-400 to +400): the code less 0x80000, divided by
// 1310.72 codes per raw unit. That is 32768 codes per division of 25 raw units, so the quotient is
// the product by 25 / 32768, which is exact in binary: the product is the exact quotient, rounded
// once, the same double as the division for every code (the tests try all of them), and loops
// over words vectorise it. The subtraction is done on integers (exact, as in double).
inline constexpr double kRawPerCode20 = 25.0 / 32768.0;
inline std::int32_t signedCode20(std::uint32_t word) {
    return static_cast<std::int32_t>(word & 0xFFFFFu) - 0x80000;
}
inline double decode20(std::uint32_t word) {
    return static_cast<double>(signedCode20(word)) * kRawPerCode20;
}
// 12-bit code of a 16-bit word, in raw units; the upper four bits are ignored. Divided by 2.56
// codes per raw unit, that is multiplied by 25 / 64 (exact, as above).
inline constexpr double kRawPerCode12 = 25.0 / 64.0;
inline std::int32_t signedCode12(std::uint16_t word) {
    return static_cast<std::int32_t>(word & 0xFFFu) - 2048;
}
inline double decode12(std::uint16_t word) {
    return static_cast<double>(signedCode12(word)) * kRawPerCode12;
}

} // namespace vk::files::current
