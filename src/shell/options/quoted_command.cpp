#include "shell/options/quoted_command.h"

#include <fmt/format.h>

namespace vk::shell::options {

std::optional<std::string> ftpServerAddressCommand(std::string_view pcAddress, std::string_view login,
                                                   std::string_view password) {
    if (!isQuotableText(pcAddress) || !isQuotableText(login) || !isQuotableText(password))
        return std::nullopt;
    return fmt::format("SYST:COMM:SOCK:FTPS:ADDR \"{}\",\"{}\",\"{}\"\r", pcAddress, login, password);
}

} // namespace vk::shell::options
