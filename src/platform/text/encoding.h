#pragma once
// Text inside the program is UTF-8. Bytes that go to an instrument or into a file format keep the
// single-byte Windows-1252 encoding (the micro sign is 0xB5, the superscript two 0xB2, the macron
// 0xAF); these convert at that boundary.
#include <cstddef>
#include <string>
#include <string_view>

namespace vk::text {

// Every byte becomes one character. The five bytes that Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the control characters of the same number, so nothing is lost.
std::string cp1252ToUtf8(std::string_view bytes);

// Every character becomes one byte. A character that Windows-1252 cannot hold, and every byte of
// malformed UTF-8, becomes `replacement`.
std::string utf8ToCp1252(std::string_view utf8, char replacement = '?');

// The number of characters of a UTF-8 text (a malformed byte counts as one character).
std::size_t utf8Length(std::string_view utf8);

// At most `maxCharacters` characters of a UTF-8 text, cut between characters. This is how a text
// that would not fit a single-byte buffer of maxCharacters + 1 bytes (terminator included) is cut.
std::string_view utf8Truncate(std::string_view utf8, std::size_t maxCharacters);

} // namespace vk::text
