#include "platform/text/format.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace vk::text {

namespace {

// Field widths and precisions may come from data; keep them within sane bounds.
constexpr int kMaxWidth = 4096;
constexpr int kMaxPrecision = 400;

std::size_t clampWidth(int width) {
    return static_cast<std::size_t>(std::clamp(width, 0, kMaxWidth));
}
int clampPrecision(int precision) {
    return std::clamp(precision, 0, kMaxPrecision);
}

std::string padLeft(std::string text, int width, char pad) {
    const std::size_t w = clampWidth(width);
    if (text.size() >= w) return text;
    const std::size_t fill = w - text.size();
    // Zeros go after the sign, blanks before it.
    const std::size_t at = (pad == '0' && !text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    text.insert(at, fill, pad);
    return text;
}

} // namespace

std::string fmtInt(long long value) {
    return fmt::format("{}", value);
}

std::string fmtInt16(long long value) {
    return fmtInt(
        static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long long>(value))));
}

std::string fmtIntZeroPad(long long value, int width) {
    return padLeft(fmtInt(value), width, '0');
}

std::string fmtIntBlankPad(long long value, int width) {
    return padLeft(fmtInt(value), width, ' ');
}

std::string fmtHex(std::uint64_t value) {
    return fmt::format("{:x}", value);
}

std::string fmtHexZeroPad(std::uint64_t value, int width) {
    return padLeft(fmtHex(value), width, '0');
}

std::string fmtHexBlankPad(std::uint64_t value, int width) {
    return padLeft(fmtHex(value), width, ' ');
}

std::string fmtFixed(double value, int precision) {
    return fmt::format("{:.{}f}", value, clampPrecision(precision));
}

std::string fmtFixedWidth(double value, int precision, int width) {
    return padLeft(fmtFixed(value, precision), width, ' ');
}

std::string fmtSci(double value, int exponentDigits, int precision) {
    std::string text = fmt::format("{:.{}e}", value, clampPrecision(precision));
    if (!std::isfinite(value)) return text;
    // {fmt} writes at least two exponent digits; widen to the requested count.
    const std::size_t e = text.find('e');
    if (e == std::string::npos || e + 2 > text.size()) return text;
    const std::size_t digitsAt = e + 2; // after 'e' and the sign
    const std::size_t have = text.size() - digitsAt;
    const std::size_t want = static_cast<std::size_t>(std::clamp(exponentDigits, 1, 8));
    if (have < want) text.insert(digitsAt, want - have, '0');
    return text;
}

std::string fmtSciWidth(double value, int exponentDigits, int width, int precision) {
    return padLeft(fmtSci(value, exponentDigits, precision), width, ' ');
}

std::string fmtByte(long long value) {
    return std::string(
        1, static_cast<char>(static_cast<unsigned char>(static_cast<unsigned long long>(value) & 0xFFu)));
}

std::string_view fmtUntil(std::string_view source, char terminator) {
    return source.substr(0, source.find(terminator));
}

std::string_view fmtSlice(std::string_view source, std::size_t offset, std::size_t count) {
    if (offset >= source.size()) return {};
    return source.substr(offset, count);
}

std::optional<std::string> fmtRawBytes(std::span<const std::uint8_t> data, std::size_t count) {
    if (count > data.size()) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(data.data()), count);
}

std::optional<std::string> fmtRawBytes(std::string_view data, std::size_t count) {
    if (count > data.size()) return std::nullopt;
    return std::string(data.substr(0, count));
}

} // namespace vk::text
