#pragma once
// The Options commands' globals in one record that tests can reset: the date format of the
// read-outs, the outcome of the last Control-panel opening (oscilloscope mode, settings error),
// the FTP server's folder and registration, and the communication dialog's handle.
// The interface choice (`IdRessource`) and the resource strings (`ressource`) are the
// instrument's (instrument/instrument_globals.h).
#include <cstdint>
#include <filesystem>
#include <string>

namespace vk::shell::options {

// `FormatDate` values.
inline constexpr int kDateEuropean = 0; // day/month/year, 24-hour time
inline constexpr int kDateAmerican = 1; // month/day/year, 12-hour time

struct OptionsState {
    int FormatDate = kDateEuropean;
    // 1 when the last Control-panel opening found or put the instrument in oscilloscope (or
    // eye-diagram) mode; 0 when the user declined.
    int ModeScopeActif = 0;
    // 1 when the last Control-panel opening could not read the instrument's settings.
    int ErrConfig = 0;
    // Folder served by the FTP server (the per-user folder until the user picks one).
    std::filesystem::path dirFTPServer;
    // FTP server registration: -1 never started, 0 running, other values the failure.
    int fTCPServer = -1;
    // Why the last registration failed (empty when unknown or when it did not fail).
    std::string ftpServerFailure;
    // The log-in name and password the instrument uses on our FTP server (from ftpserver.ini).
    std::string ftpLogin = "guestuser";
    // TCP port of the instrument's raw socket in the Ethernet resource string (a setting).
    std::uint16_t instrumentPort = 23;
    // Handle of the open communication dialog (`FenPrinc` slot 4), 0 when it is not open.
    int communicationPanel = 0;
    // The resource file holding the Options dialogs; empty: options.uir in the program folder.
    std::filesystem::path resourceFile;
};

OptionsState& optionsState();
void resetOptionsState();

// The resource file the Options dialogs are loaded from.
std::filesystem::path optionsResourceFile();

} // namespace vk::shell::options
