#include "shell/options/options_hooks.h"

#include "shell/options/local_addresses.h"

#include <cstdio>
#include <utility>

namespace vk::shell::options {

OptionsHooks& optionsHooks() {
    static OptionsHooks hooks;
    return hooks;
}

void notYetAvailable(std::string_view what, std::string_view providedBy) {
    std::fprintf(stderr, "vkdoran: %.*s is not available yet (provided by %.*s)\n",
                 static_cast<int>(what.size()), what.data(), static_cast<int>(providedBy.size()),
                 providedBy.data());
}

std::vector<std::string> pcAddresses() {
    const auto& hook = optionsHooks().localAddresses;
    return hook ? hook() : localIpv4Addresses();
}

} // namespace vk::shell::options
