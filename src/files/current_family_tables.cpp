#include "files/current_family_tables.h"

namespace vk::files::current {

namespace {
constexpr TimeBaseReplacement kBit5[] = {{4, 2.5e-8}, {11, 4e-6}};
constexpr TimeBaseReplacement kBit6[] = {{4, 2.5e-8}, {6, 1.25e-7}, {7, 2.5e-7}, {10, 2.5e-6}};
constexpr TimeBaseReplacement kBit7[] = {{4, 2.5e-8}, {6, 1.25e-7}, {7, 2.5e-7}, {10, 2.5e-6}, {13, 2.5e-5}};
constexpr TimeBaseReplacement kMulti[] = {{4, 2.5e-8}, {11, 4e-6}, {23, 0.04}};
} // namespace

std::span<const TimeBaseReplacement> replacements(TimeBaseVariant variant) {
    switch (variant) {
    case TimeBaseVariant::ScpiBit5:
        return kBit5;
    case TimeBaseVariant::ScpiBit6:
    case TimeBaseVariant::Handheld:
        return kBit6;
    case TimeBaseVariant::ScpiBit7:
        return kBit7;
    case TimeBaseVariant::MultiChannel:
        return kMulti;
    case TimeBaseVariant::Plain:
        break;
    }
    return {};
}

TimeBaseVariant scpiVariant(std::uint8_t flags, std::size_t fileSize) {
    if (flags & 0x20) return TimeBaseVariant::ScpiBit5;
    if ((flags & 0xC0) && fileSize != 100034)
        return (flags & 0x80) ? TimeBaseVariant::ScpiBit7 : TimeBaseVariant::ScpiBit6;
    return TimeBaseVariant::Plain;
}

std::optional<double> timeBase(int index, TimeBaseVariant variant) {
    if (index < 0 || index >= static_cast<int>(kTimeBaseTable.size())) return std::nullopt;
    for (const auto& r : replacements(variant))
        if (r.index == index) return r.secondsPerDivision;
    return kTimeBaseTable[static_cast<std::size_t>(index)];
}

std::optional<double> range(int index) {
    if (index < 0 || index >= static_cast<int>(kRangeTable.size())) return std::nullopt;
    return kRangeTable[static_cast<std::size_t>(index)];
}

} // namespace vk::files::current
