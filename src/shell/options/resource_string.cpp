#include "shell/options/resource_string.h"

#include "instrument/instrument_globals.h"
#include "platform/text/scan.h"

#include <fmt/format.h>

namespace vk::shell::options {

using namespace vk::instrument;

std::optional<std::string> plainResourceString(int interfaceIndex, int n) {
    switch (interfaceIndex) {
    case kInterfaceGpib:
        return fmt::format("GPIB::{}", n);
    case kInterfaceRs232:
        return fmt::format("ASRL{}", n);
    case kInterfaceUsb:
        return std::string("USB");
    default:
        return std::nullopt;
    }
}

std::string dottedAddress(const std::array<int, 4>& fields) {
    return fmt::format("{}.{}.{}.{}", fields[0], fields[1], fields[2], fields[3]);
}

std::string ethernetResourceString(std::string_view host, std::uint16_t port) {
    return fmt::format("TCPIP0::{}::{}::SOCKET", host, port);
}

std::optional<int> storedAddress(int interfaceIndex, std::string_view resource) {
    const std::string_view prefix = interfaceIndex == kInterfaceGpib    ? "GPIB::"
                                    : interfaceIndex == kInterfaceRs232 ? "ASRL"
                                                                        : "";
    if (prefix.empty()) return std::nullopt;
    text::TextScanner scan(resource);
    if (!scan.literal(prefix)) return std::nullopt;
    const auto n = scan.readInt();
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return std::nullopt;
    return static_cast<int>(*n);
}

std::array<std::optional<int>, 4> storedIpFields(std::string_view resource) {
    std::array<std::optional<int>, 4> fields{};
    text::TextScanner scan(resource);
    if (!scan.literal("TCPIP0::")) return fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0 && !scan.literal(".")) break;
        const auto n = scan.readInt();
        if (!n || *n < INT32_MIN || *n > INT32_MAX) break;
        fields[i] = static_cast<int>(*n);
    }
    return fields;
}

} // namespace vk::shell::options
