#pragma once
// The configuration file and the shell's tables: reading it at start (ChargeConfig with the
// shell's hooks) and saving it at exit.
#include "shell/config/config_data.h"

namespace vk::shell {

// The settings as the program holds them now (main window geometry and zoom state included).
config::ConfigData configFromTables();

// Start-up step: reads the configuration, applies it to the tables and the main window, asks the
// language at the first start.
void loadConfiguration();

// Exit step: the whole file when the save switch is on, otherwise only its first line and the
// recent files; message 0 when the file cannot be written.
void saveConfigurationAtExit();

// The main window's live placement.
config::MainGeometry mainWindowGeometry();

} // namespace vk::shell
