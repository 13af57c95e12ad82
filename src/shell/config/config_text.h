#pragma once
// Small text helpers of the configuration reader and writer: lines with LF or CRLF ends,
// decimal integers in the C locale, text fields cut to their stored length.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::shell::config {

// The lines of a text, without their LF or CRLF ends. A last line without an end counts;
// an empty text has no lines.
std::vector<std::string_view> splitLines(std::string_view text);

// The whitespace-separated words of a line.
std::vector<std::string_view> words(std::string_view line);

// A whole word as a decimal integer ("-12", "+7"), nullopt when it is not one or does not fit.
std::optional<int> parseInt(std::string_view word);

// The first `count` words of a line as integers; nullopt unless all of them are integers.
std::optional<std::vector<int>> parseInts(std::string_view line, std::size_t count);

// A text field as stored: cut at the first CR, LF or NUL, then to at most maxBytes bytes
// without splitting a UTF-8 sequence.
std::string storedField(std::string_view text, std::size_t maxBytes);

} // namespace vk::shell::config
