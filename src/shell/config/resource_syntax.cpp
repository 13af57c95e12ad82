#include "shell/config/resource_syntax.h"

#include "shell/config/config_text.h"

#include <regex>

namespace vk::shell::config {

namespace {

bool matches(std::string_view text, const std::regex& re) {
    return std::regex_match(text.begin(), text.end(), re);
}

bool isSerial(std::string_view r) {
    // Any number: one that no device maps to is refused when the link opens.
    static const std::regex re(R"(ASRL[0-9]+(::INSTR)?)");
    return matches(r, re);
}

bool isGpib(std::string_view r) {
    static const std::regex re(R"(GPIB[0-9]{0,2}::[0-9]{1,3}(::[0-9]{1,3})?(::INSTR)?)");
    return matches(r, re);
}

bool isEthernet(std::string_view r) {
    static const std::regex re(
        R"(TCPIP[0-9]{0,2}::([A-Za-z0-9][A-Za-z0-9.-]{0,252})(::([0-9]{1,5})::SOCKET)?)");
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_match(r.begin(), r.end(), m, re)) return false;
    if (m[3].matched) {
        auto port = parseInt(std::string_view(&*m[3].first, static_cast<std::size_t>(m[3].length())));
        if (!port || *port < 1 || *port > 65535) return false;
    }
    return true;
}

bool isUsb(std::string_view r) {
    static const std::regex re(R"(USB|USB[0-9]{0,2}(::[A-Za-z0-9_.]+)+)");
    return matches(r, re) || isSerial(r);
}

} // namespace

bool isValidResource(int interfaceIndex, std::string_view resource) {
    switch (interfaceIndex) {
    case 0:
        return isGpib(resource);
    case 1:
        return isSerial(resource);
    case 2:
        return isEthernet(resource);
    case 3:
        return isUsb(resource);
    default:
        return false;
    }
}

} // namespace vk::shell::config
