#pragma once
// vkdoran.ini on disk, in the per-user folder. Every write replaces the whole file through a
// temporary beside it, so an interrupted write never leaves a truncated file.
#include "shell/config/config_data.h"
#include "shell/config/config_format.h"

#include <filesystem>

namespace vk::shell::config {

// <per-user folder>/vkdoran.ini
std::filesystem::path configFilePath();

// Reads the file into data (see parseConfig); Unreadable when it is missing or cannot be read.
ReadStatus readConfigFile(const std::filesystem::path& file, ConfigData& data);

// Writes the whole file from data (data.main = the main window's live geometry and zoom state).
bool SauvegardeIni(const std::filesystem::path& file, const ConfigData& data);

// The exit update with the save switch off: only line 1 ("1 0") and the recent files change.
// False when the file cannot be read or rewritten, or is longer than is ever read (it is then
// left untouched); the caller shows message 0 and goes on.
bool updateConfigAtExit(const std::filesystem::path& file, const std::array<std::string, kRecentCount>& nom);

// Exit step 1: the whole file when the save switch is on, otherwise the exit update.
// False on failure (the caller shows message 0 and goes on with the exit).
bool saveConfigAtExit(const std::filesystem::path& file, const ConfigData& data, bool saveSwitchOn);

} // namespace vk::shell::config
