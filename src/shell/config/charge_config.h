#pragma once
// Start-up reading of the configuration (ChargeConfig) as a flow of steps with hooks, so that it
// runs without widgets: the shell plugs its panels, prompter and tables into the hooks. Every hook
// may be left empty (the step is then skipped).
#include "shell/config/config_data.h"
#include "shell/config/config_format.h"

#include <filesystem>
#include <functional>

namespace vk::shell::config {

struct ChargeConfigHooks {
    // Step 1: run-time defaults of the other tables (Fonct, Excel, ouverture, indexTemp, titre,
    // grafic, nb_panel, base).
    std::function<void()> runTimeDefaults;
    // The main window's geometry and zoom state as they are now (from the resource file), written to
    // a fresh file and kept after a missing or unreadable one.
    std::function<MainGeometry()> currentMainGeometry;
    // Shows numbered error message n (called with 0 for a missing or unreadable file).
    std::function<void(int n)> showError;
    // Step 5: place and size MainPanel; apply the zoom state when it is non-zero.
    std::function<void(const MainGeometry&)> placeMainWindow;
    // Steps 6 and 7: copy the values into the application's tables, set the save switch, fill the
    // recent-file ring, set the date-format buttons and the language ring and apply the language.
    std::function<void(const ConfigData&)> applySettings;
    // Step 8: File tab active, status bar drawn as disconnected.
    std::function<void()> showDisconnected;
    // Step 9: FenPrinc slots 4 and 6, DialCom, the live fields of SetUp, the FTP folder and handle.
    std::function<void()> sessionDefaults;
    // Step 10.1: the first-start language question; returns the chosen language 0 to 4
    // (button number - 2). A value outside 0 to 4 keeps the current language.
    std::function<int()> askLanguage;
    // Step 10.2: Options command 42 + langue (CmdOptionsLanguage).
    std::function<void(int langue)> applyLanguage;
    // Step 10.3: premInstall and the Excel folder changed; the shell copies them to its tables.
    std::function<void(const ConfigData&)> firstStartDone;
};

struct ChargeConfigPaths {
    std::filesystem::path file;          // vkdoran.ini
    std::filesystem::path programFolder; // where the USB driver files are renamed
    std::string defaultExcelFolder;      // the Excel working folder of the defaults
};

struct ChargeConfigResult {
    ReadStatus status = ReadStatus::Valid;
    bool firstStart = false;  // the language was asked
    bool writeFailed = false; // a fresh or first-start file could not be written
};

// Reads the configuration into data (which holds the palette and recent files to keep when the
// file cannot be read) and runs the start-up steps through the hooks.
ChargeConfigResult ChargeConfig(ConfigData& data, const ChargeConfigPaths& paths,
                                const ChargeConfigHooks& hooks);

// The paths of the running program: the per-user file, the program folder, the per-user folder as
// the default Excel working folder.
ChargeConfigPaths defaultChargeConfigPaths();

// Renames the two USB driver descriptions of the program folder (".in" to ".inf"); a missing
// source or an existing destination is left alone, failures are ignored.
void renameDriverFiles(const std::filesystem::path& programFolder);

} // namespace vk::shell::config
