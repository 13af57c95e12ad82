/*
 * Keeps the one shared set of opener calls, built on first use, and falls back to the program
 * folder's resource file.
 */
#include "shell/opener/opener_services.h"

#include "platform/paths/paths.h"

#include <utility>

namespace vk::files {

OpenerServices& openerServices() {
    static OpenerServices services;
    return services;
}

std::filesystem::path openerResourceFile() {
    const auto& file = openerServices().resourceFile;
    return file.empty() ? paths::programFolder() / "vkdoran.uir" : file;
}

} // namespace vk::files
