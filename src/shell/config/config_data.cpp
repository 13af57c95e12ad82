#include "shell/config/config_data.h"

namespace vk::shell::config {

namespace {
constexpr std::array<const char*, kResourceCount> kDefaultResources{
    "GPIB::1", "ASRL1", "TCPIP0::255.255.255.255::23::SOCKET", "USB"};

// The grid (entry 8) takes the colours dialog's default grey: in the plot background's grey it
// would not show when the grid is turned on.
constexpr std::array<int, kColourCount> kDefaultColours{0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF, 0x000099,
                                                        0xC0C0C0, 0x00FFFF, 0xFFCC00, 0x808080, 0x0000FF};
} // namespace

const char* defaultResource(int interfaceIndex) {
    if (interfaceIndex < 0 || interfaceIndex >= kResourceCount) return kDefaultResources[kRs232];
    return kDefaultResources[static_cast<std::size_t>(interfaceIndex)];
}

void ValeurParDefaut(ConfigData& data, const std::string& defaultExcelFolder) {
    data.premInstall = 0;
    data.excelFolder = defaultExcelFolder;
    data.color = kDefaultColours;
    data.langue = 1;
    data.FormatDate = 0;
    data.IdRessource = kRs232;
    for (int i = 0; i < kResourceCount; ++i)
        data.ressource[static_cast<std::size_t>(i)] = kDefaultResources[i];
    data.Impress = {0, 0};
}

ConfigData defaultConfig(const std::string& defaultExcelFolder) {
    ConfigData data;
    ValeurParDefaut(data, defaultExcelFolder);
    return data;
}

} // namespace vk::shell::config
