#include "platform/text/scan.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace vk::text {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::size_t digitsEnd(std::string_view s, std::size_t p) {
    while (p < s.size() && isDigit(s[p]))
        ++p;
    return p;
}

} // namespace

TextScanner::TextScanner(std::string_view source, std::size_t offset, std::size_t width) {
    src_ = offset >= source.size() ? std::string_view{} : source.substr(offset, width);
}

std::size_t TextScanner::blanksEnd() const {
    std::size_t p = pos_;
    while (p < src_.size() && isBlank(src_[p]))
        ++p;
    return p;
}

std::optional<long long> TextScanner::readInt() {
    std::size_t p = blanksEnd();
    bool negative = false;
    if (p < src_.size() && (src_[p] == '+' || src_[p] == '-')) negative = src_[p++] == '-';
    const std::size_t first = p;
    p = digitsEnd(src_, p);
    if (p == first) return std::nullopt;
    unsigned long long magnitude = 0;
    const auto [end, ec] = std::from_chars(src_.data() + first, src_.data() + p, magnitude);
    if (ec != std::errc{} || end != src_.data() + p) return std::nullopt;
    constexpr auto maxPositive = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    long long value = 0;
    if (negative) {
        if (magnitude > maxPositive + 1) return std::nullopt;
        value = magnitude == maxPositive + 1 ? std::numeric_limits<long long>::min()
                                             : -static_cast<long long>(magnitude);
    } else {
        if (magnitude > maxPositive) return std::nullopt;
        value = static_cast<long long>(magnitude);
    }
    pos_ = p;
    return value;
}

std::optional<std::uint8_t> TextScanner::readIntByte() {
    const auto v = readInt();
    if (!v) return std::nullopt;
    return static_cast<std::uint8_t>(static_cast<unsigned long long>(*v) & 0xFFu);
}

std::optional<std::uint64_t> TextScanner::readHex() {
    const std::size_t first = blanksEnd();
    std::size_t p = first;
    while (p < src_.size() && isHexDigit(src_[p]))
        ++p;
    if (p == first) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(src_.data() + first, src_.data() + p, value, 16);
    if (ec != std::errc{} || end != src_.data() + p) return std::nullopt;
    pos_ = p;
    return value;
}

std::optional<double> TextScanner::readDouble() {
    std::size_t p = blanksEnd();
    bool negative = false;
    if (p < src_.size() && (src_[p] == '+' || src_[p] == '-')) negative = src_[p++] == '-';
    const std::size_t first = p;
    p = digitsEnd(src_, p);
    std::size_t digits = p - first;
    if (p < src_.size() && src_[p] == '.') {
        const std::size_t afterPoint = digitsEnd(src_, p + 1);
        digits += afterPoint - (p + 1);
        p = afterPoint;
    }
    if (digits == 0) return std::nullopt;
    if (p < src_.size() && (src_[p] == 'e' || src_[p] == 'E')) {
        std::size_t q = p + 1;
        if (q < src_.size() && (src_[q] == '+' || src_[q] == '-')) ++q;
        const std::size_t expEnd = digitsEnd(src_, q);
        if (expEnd > q) p = expEnd; // an 'e' without digits is not part of the number
    }
    double value = 0;
    const auto [end, ec] =
        std::from_chars(src_.data() + first, src_.data() + p, value, std::chars_format::general);
    if (ec != std::errc{} || end != src_.data() + p) return std::nullopt;
    pos_ = p;
    return negative ? -value : value;
}

std::optional<char> TextScanner::readChar() {
    if (atEnd()) return std::nullopt;
    return src_[pos_++];
}

std::optional<std::string> TextScanner::readWord() {
    const std::size_t first = blanksEnd();
    std::size_t p = first;
    while (p < src_.size() && !isBlank(src_[p]))
        ++p;
    if (p == first) return std::nullopt;
    pos_ = p;
    return std::string(src_.substr(first, p - first));
}

std::optional<std::string> TextScanner::readUntil(char terminator) {
    std::size_t first = pos_;
    while (first < src_.size() && src_[first] != terminator && (src_[first] == ' ' || src_[first] == '\t'))
        ++first;
    if (first >= src_.size()) return std::nullopt;
    std::size_t p = src_.find(terminator, first);
    if (p == std::string_view::npos) p = src_.size();
    pos_ = p;
    return std::string(src_.substr(first, p - first));
}

bool TextScanner::skipToDigit() {
    std::size_t p = pos_;
    while (p < src_.size() && !isDigit(src_[p]))
        ++p;
    if (p >= src_.size()) return false;
    pos_ = p;
    return true;
}

bool TextScanner::skip(std::size_t count) {
    if (count > src_.size() - pos_) return false;
    pos_ += count;
    return true;
}

bool TextScanner::literal(std::string_view text) {
    if (src_.substr(pos_, text.size()) != text) return false;
    pos_ += text.size();
    return true;
}

std::optional<std::vector<double>> TextScanner::readUnsignedBytes(std::size_t count) {
    if (count > src_.size() - pos_) return std::nullopt;
    std::vector<double> samples;
    samples.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        samples.push_back(static_cast<double>(static_cast<unsigned char>(src_[pos_ + i])));
    pos_ += count;
    return samples;
}

} // namespace vk::text
