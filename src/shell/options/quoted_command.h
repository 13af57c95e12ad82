#pragma once
// Instrument commands that carry text inside double quotes. Text that holds '"', CR, LF or NUL
// could end the quoted field or the command early and is refused. Pure functions (no UI).
#include "platform/text/quotable.h"

#include <optional>
#include <string>
#include <string_view>

namespace vk::shell::options {

// True when text may stand inside a quoted field of an instrument command.
using ::vk::text::isQuotableText;

// "SYST:COMM:SOCK:FTPS:ADDR \"<pc address>\",\"<login>\",\"<password>\"\r": where the
// instrument finds our FTP server and how it logs in. nullopt when a field is not quotable.
std::optional<std::string> ftpServerAddressCommand(std::string_view pcAddress, std::string_view login,
                                                   std::string_view password);

} // namespace vk::shell::options
