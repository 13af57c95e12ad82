#include "platform/link/resource_name.h"

#include "platform/text/nocase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace vk::link {

namespace {

std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto at = text.find("::");
        if (at == std::string_view::npos) {
            fields.push_back(text);
            return fields;
        }
        fields.push_back(text.substr(0, at));
        text.remove_prefix(at + 2);
    }
}

using text::equalsNoCase;

// Splits "GPIB0" into "GPIB" and 0 when the prefix matches (case-insensitive); the digits are
// optional and give the board.
std::optional<int> boardAfterPrefix(std::string_view field, std::string_view prefix) {
    if (field.size() < prefix.size() || !equalsNoCase(field.substr(0, prefix.size()), prefix))
        return std::nullopt;
    const auto digits = field.substr(prefix.size());
    if (digits.empty()) return 0;
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 0) return std::nullopt;
    return value;
}

std::optional<long> parseNumber(std::string_view text, int base = 10) {
    if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty()) return std::nullopt;
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// A numeric field given in decimal or, with a 0x prefix, in hexadecimal.
std::optional<long> parseId(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return parseNumber(text, 16);
    return parseNumber(text);
}

bool safeDevicePath(std::string_view path) {
    if (path.rfind("/dev/", 0) != 0 || path.size() <= 5 || path.size() > 200) return false;
    if (path.find("..") != std::string_view::npos) return false;
    return std::none_of(path.begin(), path.end(),
                        [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
}

std::optional<ResourceName> parseSerial(const std::vector<std::string_view>& f) {
    if (f.size() > 2 || (f.size() == 2 && !equalsNoCase(f[1], "INSTR"))) return std::nullopt;
    ResourceName r;
    r.kind = ResourceName::Kind::Serial;
    const auto rest = f[0].substr(4);
    if (!rest.empty() && rest[0] == '/') {
        if (!safeDevicePath(rest)) return std::nullopt;
        r.devicePath = std::string(rest);
        return r;
    }
    const auto n = parseNumber(rest);
    if (!n || *n < 1 || *n > 9999) return std::nullopt;
    r.portNumber = static_cast<int>(*n);
    return r;
}

std::optional<ResourceName> parseSocket(const std::vector<std::string_view>& f, ResourceName::Kind kind) {
    if (f.size() != 4 || !equalsNoCase(f[3], "SOCKET") || f[1].empty() || f[1].size() > 255)
        return std::nullopt;
    const auto port = parseNumber(f[2]);
    if (!port || *port < 1 || *port > 65535) return std::nullopt;
    ResourceName r;
    r.kind = kind;
    r.host = std::string(f[1]);
    r.port = static_cast<std::uint16_t>(*port);
    return r;
}

std::optional<ResourceName> parseGpib(const std::vector<std::string_view>& f, int board) {
    auto n = f.size();
    if (n >= 2 && equalsNoCase(f[n - 1], "INSTR")) --n;
    if (n < 2 || n > 3) return std::nullopt;
    const auto primary = parseNumber(f[1]);
    if (!primary || *primary > 30) return std::nullopt;
    ResourceName r;
    r.kind = ResourceName::Kind::Gpib;
    r.board = board;
    r.primaryAddress = static_cast<int>(*primary);
    if (n == 3) {
        const auto secondary = parseNumber(f[2]);
        if (!secondary || *secondary > 30) return std::nullopt;
        r.secondaryAddress = static_cast<int>(*secondary);
    }
    return r;
}

std::optional<ResourceName> parseUsb(const std::vector<std::string_view>& f, int board) {
    const auto n = f.size();
    if (n < 5 || n > 6) return std::nullopt;
    if (!equalsNoCase(f[n - 1], "RAW") && !equalsNoCase(f[n - 1], "INSTR")) return std::nullopt;
    const auto vendor = parseId(f[1]);
    const auto product = parseId(f[2]);
    if (!vendor || !product || *vendor > 0xFFFF || *product > 0xFFFF || f[3].empty()) return std::nullopt;
    ResourceName r;
    r.kind = ResourceName::Kind::Usb;
    r.board = board;
    r.vendorId = static_cast<std::uint16_t>(*vendor);
    r.productId = static_cast<std::uint16_t>(*product);
    r.serialNumber = std::string(f[3]);
    return r;
}

} // namespace

std::optional<ResourceName> parseResourceName(std::string_view text) {
    if (text.empty() || text.size() > 299) return std::nullopt;
    const auto f = splitFields(text);
    if (f[0].size() >= 4 && equalsNoCase(f[0].substr(0, 4), "ASRL")) return parseSerial(f);
    if (const auto b = boardAfterPrefix(f[0], "TCPIP")) return parseSocket(f, ResourceName::Kind::Tcp);
    if (const auto b = boardAfterPrefix(f[0], "UDP")) return parseSocket(f, ResourceName::Kind::Udp);
    if (const auto b = boardAfterPrefix(f[0], "GPIB")) return parseGpib(f, *b);
    if (const auto b = boardAfterPrefix(f[0], "USB")) return parseUsb(f, *b);
    return std::nullopt;
}

} // namespace vk::link
