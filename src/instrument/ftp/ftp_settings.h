#pragma once
// Settings of the file server, kept in a small file of their own in the per-user folder
// (ftpserver.ini), so that vkdoran.ini keeps its layout:
//   login=<the name and password the instrument logs in with>
//   port=<TCP port the server listens on>
//   storeLimit=<largest file an instrument may store, in bytes>
//   idleTimeout=<seconds after which a connection that sent no command is closed>
// A missing file gives the defaults and is written with them, so the user finds it to edit.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vk::instrument::ftp {

struct FtpSettings {
    std::string login = "guestuser";
    std::uint16_t port = 21;
    std::uint64_t storeLimit = 256ull * 1024 * 1024;
    // A control connection that has sent no command for this long (and runs no transfer) is
    // closed, so that connections an instrument left behind do not hold its places.
    std::uint32_t idleTimeoutSeconds = 300;
    // A data connection that moves nothing for this long is given up.
    int dataStallMs = 2000;
    // Opening a data connection is given up after this long.
    int dataConnectMs = 5000;
};

// Reads the lines it knows; unknown lines and bad values keep the defaults.
FtpSettings parseFtpSettings(std::string_view text);
std::string formatFtpSettings(const FtpSettings& settings);

std::filesystem::path ftpSettingsPath();
// The settings in force: the file when it reads, else the defaults (written to the file when it
// does not exist).
FtpSettings loadFtpSettings();

} // namespace vk::instrument::ftp
