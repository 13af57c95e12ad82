#include "shell/config/charge_config.h"

#include "platform/message_numbers.h"
#include "platform/paths/paths.h"
#include "shell/config/config_file.h"

namespace vk::shell::config {

namespace {

template <typename F, typename... Args> void call(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

} // namespace

ChargeConfigPaths defaultChargeConfigPaths() {
    return ChargeConfigPaths{configFilePath(), vk::paths::programFolder(), vk::paths::userFolder().string()};
}

void renameDriverFiles(const std::filesystem::path& programFolder) {
    const std::filesystem::path folder = programFolder / "driver USB" / "Pavona IV";
    for (const char* name : {"linux", "linux-cdc-acm"}) {
        const auto from = folder / (std::string(name) + ".in");
        const auto to = folder / (std::string(name) + ".inf");
        std::error_code ec;
        if (!std::filesystem::exists(from, ec) || std::filesystem::exists(to, ec)) continue;
        std::filesystem::rename(from, to, ec);
    }
}

ChargeConfigResult ChargeConfig(ConfigData& data, const ChargeConfigPaths& paths,
                                const ChargeConfigHooks& hooks) {
    ChargeConfigResult result;
    call(hooks.runTimeDefaults);

    result.status = readConfigFile(paths.file, data);
    if (result.status != ReadStatus::Valid) {
        call(hooks.showError, msg::IniNotFound);
        ValeurParDefaut(data, paths.defaultExcelFolder);
        data.saveOnExit = 1;
        // The window keeps the placement it has, and that is what the fresh file stores.
        data.main =
            hooks.currentMainGeometry ? storedGeometry(hooks.currentMainGeometry()) : kZoomedStoredGeometry;
        if (!SauvegardeIni(paths.file, data)) result.writeFailed = true;
    }

    call(hooks.placeMainWindow, data.main);
    call(hooks.applySettings, data);
    call(hooks.showDisconnected);
    call(hooks.sessionDefaults);

    if (data.premInstall == 0) {
        result.firstStart = true;
        if (hooks.askLanguage) {
            const int chosen = hooks.askLanguage();
            if (chosen >= 0 && chosen < kLanguageCount) data.langue = chosen;
        }
        call(hooks.applyLanguage, data.langue);
        data.premInstall = 1;
        data.excelFolder = paths.defaultExcelFolder;
        call(hooks.firstStartDone, data);
        if (hooks.currentMainGeometry) data.main = hooks.currentMainGeometry();
        if (!SauvegardeIni(paths.file, data)) result.writeFailed = true;
        renameDriverFiles(paths.programFolder);
    }
    return result;
}

} // namespace vk::shell::config
