#pragma once
// The Options command's file server: registered with the settings of ftpserver.ini (whose log-in
// the command then tells the instrument), unregistered when the instrument's session closes.
#include <filesystem>

namespace vk::shell::options {

// 0 when the server runs on `folder`; -1 with `ftpServerFailure` set otherwise.
int registerFtpServerFor(const std::filesystem::path& folder);
// Stops the server and marks it unregistered.
void unregisterFtpServer();

} // namespace vk::shell::options
