#pragma once
// Numbers and strings to text, always in the C locale (a point for the decimal separator, whatever
// the process locale says). One helper per modifier of the format language; see text.h for the table
// that maps each format to its helper.
//
// Widths are minimum widths: a value that needs more characters than its field is written whole
// (never cut, never replaced by an overflow mark).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vk::text {

// "%i", "%d", "%d[b4]", "%hd": plain decimal integer.
std::string fmtInt(long long value);

// "%i[b2]": the value as the platform's two-byte signed integer (reduced modulo 65536).
std::string fmtInt16(long long value);

// "%i[wNp0]", "%i[w*p0]": right-aligned in `width` characters, padded with '0' after the sign.
std::string fmtIntZeroPad(long long value, int width);

// "%i[wN]", printf "%Ni": right-aligned in `width` characters, padded with blanks.
std::string fmtIntBlankPad(long long value, int width);

// "%x": lower-case hexadecimal digits of the value. Pass a 32-bit int as std::uint32_t so that a
// negative value reads as its 32-bit pattern (-1 -> "ffffffff").
std::string fmtHex(std::uint64_t value);
// "%x[wNp0]": lower-case hexadecimal, right-aligned in `width`, padded with '0'.
std::string fmtHexZeroPad(std::uint64_t value, int width);
// "%x[wN]": lower-case hexadecimal, right-aligned in `width`, padded with blanks.
std::string fmtHexBlankPad(std::uint64_t value, int width);

// "%f" (six decimals), "%f[pN]", printf "%.Nf": fixed notation with `precision` decimals,
// correctly rounded. "nan" and "inf" for non-finite values.
std::string fmtFixed(double value, int precision = 6);

// "%f[pNwM]", printf "%M.Nf": fixed notation right-aligned in `width`, padded with blanks.
std::string fmtFixedWidth(double value, int precision, int width);

// "%f[e]" (exponentDigits 3), "%f[e2]" (exponentDigits 2): scientific notation with `precision`
// decimals and at least `exponentDigits` exponent digits after its sign: 1.230000e+001.
std::string fmtSci(double value, int exponentDigits = 3, int precision = 6);

// "%f[e2w15]": scientific notation right-aligned in `width`, padded with blanks.
std::string fmtSciWidth(double value, int exponentDigits, int width, int precision = 6);

// "%c", "%c<%i": one byte, the value modulo 256.
std::string fmtByte(long long value);

// "%s[tN]" as a source: the text up to (without) the first `terminator`, or all of it.
std::string_view fmtUntil(std::string_view source, char terminator);

// "%s[i*w*]", "%s[w*]", "%s[wN]" as a source: at most `count` bytes from `offset` (clamped to
// the text: an offset past the end gives an empty text).
std::string_view fmtSlice(std::string_view source, std::size_t offset,
                          std::size_t count = std::string_view::npos);

// "%s[t-w*q]", "%s[t-w*]", "%*c": exactly `count` bytes of a binary buffer, NULs included.
// nullopt when the buffer holds fewer than `count` bytes (nothing is read past it).
std::optional<std::string> fmtRawBytes(std::span<const std::uint8_t> data, std::size_t count);
std::optional<std::string> fmtRawBytes(std::string_view data, std::size_t count);

} // namespace vk::text
