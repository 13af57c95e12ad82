/*
 * Looks a trace index up in the table that fits the family's time bases: index 0 is "CH1A" on 'F'
 * but "CH1" on a one-time-base letter.
 */
#include "instrument/kt5833/kt5833_tables.h"

namespace vk::instrument::kt5833 {

std::optional<std::string_view> traceName(std::uint8_t family, int index) {
    if (index < 0) return std::nullopt;
    const auto i = static_cast<std::size_t>(index);
    if (hasTwoTimeBases(family)) {
        if (i < kTwoTimeBaseTraces.size()) return kTwoTimeBaseTraces[i];
    } else if (i < kOneTimeBaseTraces.size()) {
        return kOneTimeBaseTraces[i];
    }
    return std::nullopt;
}

} // namespace vk::instrument::kt5833
