#include "loader/image_table.h"

#include <fmt/format.h>

namespace vk::loader {

namespace {

constexpr std::int64_t kThresholdSmall = 87000;
constexpr std::int64_t kThresholdMid = 90092;
constexpr std::int64_t kThresholdLarge = 1143000;

using G = GenerationRule;
constexpr std::array<ImageInfo, kImageCount> kImages{{
    {"dv8-M", ".hex", 0, 1, G::Any, false, false, false, kThresholdSmall},
    {"dv8-C", ".hex", 0, 1, G::Any, false, false, false, kThresholdSmall},
    {"dv6-M", ".hex", 1, 1, G::Any, false, false, false, kThresholdSmall},
    {"dv6-C", ".hex", 1, 1, G::Any, false, false, false, kThresholdSmall},
    {"kt4-M", ".hex", 2, 1, G::RefusesV2, false, false, false, kThresholdMid},
    {"kt4-C", ".hex", 2, 1, G::RefusesV2, false, false, false, kThresholdMid},
    {"dv9", ".hex", 3, 0, G::Any, false, true, false, kThresholdLarge},
    {"kt0", ".hex", 4, 1, G::RefusesV2, true, false, false, kThresholdMid},
    {"kt4-6", ".hex", 5, 1, G::NeedsV2, true, false, false, kThresholdMid},
    {"kt4-9", ".hex", 6, 2, G::Any, true, true, false, kThresholdMid},
    {"kt0-6", ".hex", 7, 1, G::NeedsV2, true, false, false, kThresholdMid},
    {"kt7", ".elf", 8, 3, G::Any, false, true, true, 0},
    {"kt4bus", ".hex", 9, 2, G::Any, true, true, false, kThresholdMid},
}};

} // namespace

std::optional<ImageInfo> imageInfo(int image) {
    if (image < 0 || image >= kImageCount) return std::nullopt;
    return kImages[static_cast<std::size_t>(image)];
}

int linkSpeed(int image) {
    auto info = imageInfo(image);
    return info ? kLinkSpeeds[static_cast<std::size_t>(info->typeCom)] : kLinkSpeeds[1];
}

std::string imageFileName(int image, double version) {
    auto info = imageInfo(image);
    if (!info) return {};
    return fmt::format("{}_{:.2f}{}", info->stem, version, info->extension);
}

TextId linkPrompt(int image) {
    auto info = imageInfo(image);
    return info && info->usb ? TextId::BranchUSB : TextId::BranchSerie;
}

InstructionLayout instructionLayout(int image) {
    switch (image) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
        return {0, 211, std::nullopt, TextId::BranchScope, TextId::Instruc};
    case 11:
        return {2, 111, 20, TextId::BranchScope3, TextId::Instruc3};
    case 12:
        return {3, std::nullopt, std::nullopt, TextId::BranchScope4, TextId::Instruc2};
    case 4:
    case 5:
        return {1, std::nullopt, std::nullopt, TextId::BranchScope2, TextId::Instruc};
    default: // 7 to 10
        return {1, std::nullopt, std::nullopt, TextId::BranchScope2, TextId::Instruc2};
    }
}

std::string instructionText(int image, int langue) {
    auto layout = instructionLayout(image);
    std::string out(text(layout.first, langue));
    out += text(layout.second, langue);
    return out;
}

} // namespace vk::loader
