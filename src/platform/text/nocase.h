#pragma once
// Comparing and finding text without regard to case. Case folding is that of the C locale: only the
// ASCII letters A-Z and a-z fold; every other byte compares as it is.
#include <cstddef>
#include <string>
#include <string_view>

namespace vk::text {

char toUpperAscii(char c);
char toLowerAscii(char c);
std::string toUpperAscii(std::string_view s);
std::string toLowerAscii(std::string_view s);

bool equalsNoCase(std::string_view a, std::string_view b);

// Negative, zero or positive as a sorts before, with or after b (bytes compared unsigned after
// folding to lower case).
int compareNoCase(std::string_view a, std::string_view b);

// The offset of the first occurrence of `needle` at or after `from`, or npos. An empty needle is
// found at `from` when from <= haystack.size().
std::size_t findNoCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);

bool containsNoCase(std::string_view haystack, std::string_view needle);
bool startsWithNoCase(std::string_view text, std::string_view prefix);

} // namespace vk::text
