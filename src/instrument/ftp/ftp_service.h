#pragma once
// The program's one file server: registered by the Options command for the served folder, with
// the settings of ftpserver.ini, for the connected instrument's address only; unregistered when
// the instrument's session closes.
#include "instrument/ftp/ftp_server.h"

#include <filesystem>
#include <string>

namespace vk::instrument::ftp {

FileServer& fileServer();

// The IPv4 address of the instrument named by an Ethernet resource string (a literal, or a host
// name resolved once); null when there is none.
QHostAddress instrumentAddress(const std::string& resource);

struct Registration {
    int status = 0;     // 0 running, -1 not
    std::string reason; // why not
};
// (Re)starts the server on `folder` for the instrument of the Ethernet resource string in force.
Registration registerFileServer(const std::filesystem::path& folder, const FtpSettings& settings);
void unregisterFileServer();

} // namespace vk::instrument::ftp
