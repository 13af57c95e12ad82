#pragma once
// `CouleurTrace`: the channel colours by the instrument's colour index (0xRRGGBB).
#include <array>
#include <cstdint>

namespace vk::control {

inline constexpr std::array<std::uint32_t, 8> CouleurTrace{0x000000, 0x0000FF, 0x00C000, 0x00FFFF,
                                                           0xFF0000, 0xFF00FF, 0xFFCC00, 0x00FFFF};

} // namespace vk::control
