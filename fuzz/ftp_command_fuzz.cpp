// The file server's command lines, PORT arguments, names and its settings file.
#include "instrument/ftp/ftp_protocol.h"
#include "instrument/ftp/ftp_settings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto command = vk::instrument::ftp::splitCommand(text);
    vk::instrument::ftp::parsePortArgument(command.argument, {127, 0, 0, 1});
    vk::instrument::ftp::isServableName(command.argument);
    vk::instrument::ftp::parseFtpSettings(text);
    return 0;
}
