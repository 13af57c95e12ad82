#pragma once
// The default title of a graph window, "Graph3": the word for Graph in the language of the moment
// followed by the window's number (an XY window adds " : XY"). Titles keep their number and
// anything after it when the language changes; titles of another form (a renamed window) stay.
#include <optional>
#include <string>
#include <string_view>

namespace vk::shell {

// The title in language `langue` when `title` starts with the word for Graph of any language
// followed by a digit; nothing otherwise.
std::optional<std::string> retitledGraphTitle(std::string_view title, int langue);

} // namespace vk::shell
