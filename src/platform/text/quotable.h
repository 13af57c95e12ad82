#pragma once
// Text placed inside a quoted field of an instrument command: text that holds '"', CR, LF or NUL
// could end the field or the command early and is refused.
#include <string>
#include <string_view>

namespace vk::text {

// True when text may stand inside a quoted field of an instrument command.
inline bool isQuotableText(std::string_view text) {
    return text.find_first_of(std::string_view("\"\r\n\0", 4)) == std::string_view::npos;
}

// text between double quotes, as a quoted field of a command holds it.
inline std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace vk::text
