#pragma once
// Texts of the scales strip and the display commands.
#include "shell/text/local_text.h"

#include <array>
#include <string_view>

namespace vk::shell::texts {

// Heading of the scales strip, text-major: 0 "Scales" (echelle), 1 the recording duration of a
// recorder window (duree).
extern const std::array<LocalText, 2> stripHeadings;
extern const LocalText& echelle;
extern const LocalText& duree;

// Same in every language.
inline constexpr std::string_view refLabel = "Ref";
inline constexpr std::string_view xyTitleSuffix = " : XY";
// A recorder date or duration that cannot be given.
inline constexpr std::string_view noDate = "-------------";

} // namespace vk::shell::texts
