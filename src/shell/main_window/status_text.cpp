#include "shell/main_window/status_text.h"

namespace vk::shell {

namespace {
constexpr std::array<std::string_view, 4> kInterfaceNames{"GPIB", "RS232", "Ethernet", "USB"};
constexpr std::size_t kSerialPrefix = 4; // "ASRL"
} // namespace

std::string ethernetAddress(std::string_view resource) {
    const auto first = resource.find("::");
    if (first == std::string_view::npos) return {};
    const auto start = first + 2;
    const auto next = resource.find("::", start);
    return std::string(
        resource.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
}

std::string connectionText(int idRessource, const std::array<std::string, 4>& ressource, bool connected) {
    if (idRessource < 0 || idRessource >= static_cast<int>(kInterfaceNames.size())) return {};
    std::string text(kInterfaceNames[static_cast<std::size_t>(idRessource)]);
    if (!connected) return text;
    const std::string& resource = ressource[static_cast<std::size_t>(idRessource)];
    if (idRessource == 1)
        text += " : COM" + (resource.size() > kSerialPrefix ? resource.substr(kSerialPrefix) : std::string());
    else if (idRessource == 2)
        text += " : " + ethernetAddress(resource);
    return text;
}

} // namespace vk::shell
