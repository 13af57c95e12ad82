#include "platform/firmware/container_header.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <system_error>

namespace vk::firmware {

namespace fs = std::filesystem;

namespace {

// The first line is short; a file without a line feed early on is not a container.
constexpr std::size_t kMaxHeaderLength = 4096;

// Positions of the versions among the 23 values; the others are the sizes in image order.
constexpr std::array<int, kVersionCount> kVersionPositions{0, 3, 6, 9, 11, 13, 15, 17, 19, 21};

constexpr int kHexBase = 16;
constexpr int kOctalBase = 8;
constexpr int kDecimalBase = 10;

// The blanks of the C locale (a line holds no line feed).
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n';
}

int digitValue(char c, int base) {
    int d = kHexBase;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + kDecimalBase;
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + kDecimalBase;
    return d < base ? d : -1;
}

// Reads digits of `base` from s at i; returns how many.
std::size_t digits(std::string_view s, std::size_t& i, int base) {
    const std::size_t start = i;
    while (i < s.size() && digitValue(s[i], base) >= 0)
        ++i;
    return i - start;
}

// A decimal number at the start of s: [sign] (digits [. digits] | . digits) [e [sign] digits].
// Sets `used` to the text it takes; nullopt when that text is not a whole number.
std::optional<double> scanVersion(std::string_view s, std::size_t& used) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t count = digits(s, i, kDecimalBase);
    if (i < s.size() && s[i] == '.') {
        ++i;
        count += digits(s, i, kDecimalBase);
    }
    used = i;
    if (count == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t exponentDigits = digits(s, i, kDecimalBase);
        used = i;
        if (exponentDigits == 0) return std::nullopt; // "1e" or "1e+" begins a number but is none
    }
    // from_chars takes no '+' and reads the same text in the C locale whatever the program's is.
    const std::size_t from = s[0] == '+' ? 1 : 0;
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data() + from, s.data() + used, value);
    if (ec != std::errc() || end != s.data() + used || !std::isfinite(value)) return std::nullopt;
    return value;
}

// An int at the start of s as "%i" reads it. Sets `used`; nullopt when the text taken is not a
// whole number or the number does not fit an int.
std::optional<std::int64_t> scanSize(std::string_view s, std::size_t& used) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = kDecimalBase;
    std::size_t count = 0;
    if (i < s.size() && s[i] == '0') {
        if (i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
            base = kHexBase;
            i += 2;
        } else {
            base = kOctalBase;
            ++i;
            count = 1; // the leading 0 is itself a digit
        }
    }
    const std::size_t first = i;
    count += digits(s, i, base);
    used = i;
    if (count == 0) return std::nullopt;
    std::int64_t magnitude = 0;
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(INT_MAX) + 1; // -INT_MIN
    for (std::size_t k = first; k < i; ++k) {
        magnitude = magnitude * base + digitValue(s[k], base);
        if (magnitude > kLimit) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return value;
}

} // namespace

ScannedLine scanContainerLine(std::string_view line, const ContainerHeader& initial) {
    ScannedLine scan;
    scan.header = initial;
    std::size_t at = 0;
    std::size_t nextVersion = 0, nextSize = 0;
    for (int position = 0; position < kValueCount; ++position) {
        std::size_t i = at;
        while (i < line.size() && isBlank(line[i]))
            ++i;
        std::size_t used = 0;
        const auto rest = line.substr(i);
        if (nextVersion < kVersionPositions.size() && kVersionPositions[nextVersion] == position) {
            const auto v = scanVersion(rest, used);
            if (!v) break;
            scan.header.vers[nextVersion++] = *v;
        } else {
            const auto size = scanSize(rest, used);
            if (!size) break;
            scan.header.taille[nextSize++] = *size;
        }
        at = i + used;
        scan.end = at;
        ++scan.count;
    }
    return scan;
}

std::optional<ContainerHeader> parseContainerHeader(std::string_view line) {
    const auto scan = scanContainerLine(line);
    if (scan.count != kValueCount) return std::nullopt;
    for (std::size_t i = scan.end; i < line.size(); ++i)
        if (!isBlank(line[i])) return std::nullopt; // a 24th value, or anything else
    for (auto size : scan.header.taille)
        if (size < 0) return std::nullopt;
    return scan.header;
}

std::optional<FirstLine> readFirstLine(std::istream& in) {
    FirstLine first;
    char c = 0;
    while (in.get(c)) {
        if (c == '\n') {
            first.dataOffset = first.text.size() + 1;
            return first;
        }
        if (first.text.size() >= kMaxHeaderLength) return std::nullopt;
        first.text.push_back(c);
    }
    if (in.bad()) return std::nullopt;
    first.dataOffset = first.text.size();
    return first;
}

ContainerRead readContainerHeader(const fs::path& container) {
    ContainerRead result;
    std::error_code ec;
    if (!fs::is_regular_file(container, ec)) return result; // Missing
    std::ifstream in(container, std::ios::binary);
    if (!in) return result;
    result.status = ContainerStatus::Invalid;
    auto first = readFirstLine(in);
    if (!first) return result;
    auto header = parseContainerHeader(first->text);
    if (!header) return result;
    result.header = *header;
    result.status = ContainerStatus::Ok;
    return result;
}

std::optional<ScannedLine> scanContainerFile(const fs::path& container, const ContainerHeader& initial) {
    std::error_code ec;
    if (!fs::is_regular_file(container, ec)) return std::nullopt;
    std::ifstream in(container, std::ios::binary);
    if (!in) return std::nullopt;
    // The 23 values come first: a longer line is read up to the limit, and a value that the limit
    // cuts is left out rather than read short.
    std::string text;
    char c = 0;
    bool cut = false;
    while (in.get(c) && c != '\n') {
        if (text.size() >= kMaxHeaderLength) {
            cut = true;
            break;
        }
        text.push_back(c);
    }
    if (cut) {
        while (!text.empty() && !isBlank(text.back()))
            text.pop_back();
    }
    return scanContainerLine(text, initial);
}

} // namespace vk::firmware
