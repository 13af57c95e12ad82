#include "shell/config/config_file.h"

#include "platform/paths/atomic_file.h"
#include "platform/paths/paths.h"

namespace vk::shell::config {

namespace {
// A real file is under 90 KB; anything past this is never read.
constexpr std::size_t kMaxConfigBytes = 1 << 20;
} // namespace

std::filesystem::path configFilePath() {
    return vk::paths::userFolder() / kConfigFileName;
}

ReadStatus readConfigFile(const std::filesystem::path& file, ConfigData& data) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return ReadStatus::Unreadable;
    auto text = vk::paths::readWholeFile(file, kMaxConfigBytes);
    if (!text) return ReadStatus::Unreadable;
    return parseConfig(*text, data);
}

bool SauvegardeIni(const std::filesystem::path& file, const ConfigData& data) {
    return vk::paths::writeFileAtomically(file, configText(data));
}

bool updateConfigAtExit(const std::filesystem::path& file, const std::array<std::string, kRecentCount>& nom) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    // One byte past the cap tells a file that was not read whole: rewriting it from what was read
    // would drop its end, so it is left as it is.
    auto text = vk::paths::readWholeFile(file, kMaxConfigBytes + 1);
    if (!text || text->size() > kMaxConfigBytes) return false;
    return vk::paths::writeFileAtomically(file, exitUpdateText(*text, nom));
}

bool saveConfigAtExit(const std::filesystem::path& file, const ConfigData& data, bool saveSwitchOn) {
    return saveSwitchOn ? SauvegardeIni(file, data) : updateConfigAtExit(file, data.nom);
}

} // namespace vk::shell::config
