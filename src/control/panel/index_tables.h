#pragma once
// `IndexVolt` and `IndexBdt`: a volts-per-division or seconds-per-division value read from the
// instrument turned into the ring index that the family's tables use. Pure functions.
#include <cstdint>
#include <span>

namespace vk::control {

inline constexpr int kIndexVoltNone = 10;
inline constexpr int kIndexBdtNone = 9;

// The family's volts table: the current family's (2.5 mV second), the KT6333's peak-to-peak
// ranges, or the 1-2-5 table of the other families.
std::span<const double> voltTable(std::uint8_t family);
// The family's time table: 1e-11 to 5 s for the KT6333 family, 1e-9 to 500 s otherwise.
std::span<const double> timeTable(std::uint8_t family);

// The first index whose entry equals x exactly; 10 when none does.
int IndexVolt(std::uint8_t family, double x);
// The index i for which 1.1 x lies strictly between the neighbours (entry i and i + 1; KT6333:
// entries i - 1 and i + 1); 9 when none.
int IndexBdt(std::uint8_t family, double x);

} // namespace vk::control
