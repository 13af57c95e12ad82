#pragma once
// Small helpers for the text of instrument replies: pattern search, number scanning, and the
// identification text taken from a reply.
#include "platform/text/nocase.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace vk::instrument {

// Case-insensitive search anywhere in the text (ASCII letters).
using text::containsNoCase;
bool containsAnyNoCase(std::string_view text, std::initializer_list<std::string_view> patterns);

// The patterns by which a reply on a serial or TCP/IP link is taken for the current family.
bool hasCurrentFamilyPattern(std::string_view reply);

// The reply as the C string it stands for: cut at its first NUL byte; with replaceFirstNul, a
// first byte 0 becomes a space first.
std::string replyAsText(std::string_view reply, bool replaceFirstNul = false);

// The reply without its last two characters (empty for a shorter reply), cut to the length of
// the identification text field.
std::string identificationTextOf(std::string_view reply);

// The first run of decimal digits at or after position from, read as an integer ("%s[dt#]%i");
// nullopt when there is none or it does not fit. end receives the position after the digits.
std::optional<long> firstInteger(std::string_view text, std::size_t from = 0, std::size_t* end = nullptr);

// Up to count integers separated by commas, as "%i,%i,%i" reads them (leading blanks allowed).
bool scanCommaIntegers(std::string_view text, long* values, int count);

} // namespace vk::instrument
