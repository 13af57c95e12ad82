#pragma once
// `ModelBand`: the eight ascending bands of current-family model numbers, and the model table.
// A model number has three or four digits and its last digit is the channel count. The bounds
// end in 0, so no model number equals one.
#include <array>
#include <cstdint>

namespace vk::instrument {

struct ModelBand {
    // Band n+1 starts at kBounds[n]; band 1 holds the three-digit numbers.
    static constexpr std::array<std::int32_t, 7> kBounds{1000, 2000, 3000, 4000, 5000, 6000, 7000};
    // Inside band 3: models at or above the DRL bound form the DRL sub-band.
    static constexpr std::int32_t kDrlBound = 2500;
    // Inside band 3, above both DRL models: the noise-filter threshold.
    static constexpr std::int32_t kNoiseFilterThreshold = 2980;

    // The band (1 to 8) of a model number.
    static int of(std::int32_t modelNumber);
    static bool inDrlSubBand(std::int32_t modelNumber);
};

// The numbers the named models report (each a two-channel model, within its band).
namespace model {
inline constexpr std::int32_t k805 = 802;   // band 1
inline constexpr std::int32_t k266 = 262;   // band 1 as reported; stored as k7366
inline constexpr std::int32_t k216 = 212;   // band 1 as reported; stored as k7316
inline constexpr std::int32_t k9676 = 2672; // band 3, DRL9676
inline constexpr std::int32_t k9976 = 2972; // band 3, DRL9976
inline constexpr std::int32_t k7366 = 4362; // band 5, Quillaven
inline constexpr std::int32_t k7316 = 4312; // band 5, Quillaven
inline constexpr std::int32_t k4636 = 6632; // band 7
inline constexpr std::int32_t k2936 = 7932; // band 8, Pavona IV
} // namespace model

} // namespace vk::instrument
