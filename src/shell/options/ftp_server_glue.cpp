#include "shell/options/ftp_server_glue.h"

#include "instrument/ftp/ftp_service.h"
#include "shell/options/options_state.h"

namespace vk::shell::options {

int registerFtpServerFor(const std::filesystem::path& folder) {
    auto& os = optionsState();
    const auto settings = instrument::ftp::loadFtpSettings();
    os.ftpLogin = settings.login;
    const auto r = instrument::ftp::registerFileServer(folder, settings);
    os.ftpServerFailure = r.reason;
    return r.status;
}

void unregisterFtpServer() {
    instrument::ftp::unregisterFileServer();
    optionsState().fTCPServer = -1;
}

} // namespace vk::shell::options
