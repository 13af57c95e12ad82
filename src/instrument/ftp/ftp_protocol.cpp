/*
 * Turns FTP command lines into values and file facts into listing text, without touching sockets
 * or files. Malformed input comes back as nullopt or false, and the session chooses the reply.
 */
#include "instrument/ftp/ftp_protocol.h"

#include "platform/text/nocase.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

namespace vk::instrument::ftp {

namespace {

constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kPortFields = 6;
constexpr int kByteMax = 255;

std::optional<int> parseByte(std::string_view field) {
    // Spaces around a number are tolerated, as in "10, 0, 0, 5, 19, 137"; spaces inside it are
    // not.
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    int value = -1;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The number must fill the whole field, so "12a" and "+1" are refused. A value such as -1 does
    // parse and is caught by the range check below.
    if (field.empty() || ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
    if (value < 0 || value > kByteMax) return std::nullopt;
    return value;
}

} // namespace

CommandLine splitCommand(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    CommandLine c;
    const auto space = line.find(' ');
    // Without a space, find gives npos and substr takes the whole line as the name, leaving the
    // argument empty.
    c.name = text::toUpperAscii(line.substr(0, space));
    if (space != std::string_view::npos) c.argument = std::string(line.substr(space + 1));
    return c;
}

std::optional<DataAddress> parsePortArgument(std::string_view argument, const std::array<std::uint8_t, 4>& peer) {
    std::array<int, kPortFields> fields{};
    for (int i = 0; i < kPortFields; ++i) {
        const auto comma = argument.find(',');
        const bool last = i == kPortFields - 1;
        // A comma must follow each of the first five fields and none the sixth. This one test
        // refuses both too few fields and too many.
        if (last != (comma == std::string_view::npos)) return std::nullopt;
        const auto value = parseByte(argument.substr(0, comma));
        if (!value) return std::nullopt;
        fields[static_cast<std::size_t>(i)] = *value;
        if (!last) argument.remove_prefix(comma + 1);
    }
    DataAddress a;
    for (std::size_t i = 0; i < 4; ++i)
        a.ip[i] = static_cast<std::uint8_t>(fields[i]);
    // High byte first: "19,137" gives 19 * 256 + 137 = 5001.
    a.port = static_cast<std::uint16_t>(fields[4] * 256 + fields[5]);
    if (a.port == 0 || a.ip != peer) return std::nullopt;
    return a;
}

bool isServableName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..") return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the control
        // character test; the cast lets UTF-8 names through.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

std::string nlstListing(const std::vector<std::string>& names) {
    if (names.empty()) return "\r\n";
    std::string listing;
    for (const auto& n : names) {
        listing += n;
        listing += "\r\n";
    }
    return listing;
}

std::string listLine(const FileFacts& facts, std::string_view name) {
    // Clamping keeps the index within 0..11 even if the month is out of range.
    const auto month = kMonths[static_cast<std::size_t>(std::clamp(facts.month, 1, 12) - 1)];
    return fmt::format("-rw-rw-rw-   1 ftp      ftp {:>12}  {} {:>2} {:>5} {}\r\n", facts.size, month, facts.day,
                       facts.year, name);
}

} // namespace vk::instrument::ftp
