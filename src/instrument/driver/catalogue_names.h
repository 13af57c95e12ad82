#pragma once
// Looking a name up in an instrument's catalogue reply: names separated by commas, quotes and
// blanks, compared whole (a name never matches a longer one that starts with it).
#include <string_view>

namespace vk::instrument {

enum class NameCase { Exact, Ignored };

bool catalogueHolds(std::string_view catalogue, std::string_view name, NameCase nameCase);

} // namespace vk::instrument
