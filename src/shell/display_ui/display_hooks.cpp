#include "shell/display_ui/display_hooks.h"

#include "shell/options/options_hooks.h"

#include <utility>

namespace vk::shell::display_ui {

DisplayHooks& displayHooks() {
    static DisplayHooks hooks;
    return hooks;
}

void runHook(const std::function<void()>& hook, const char* what, const char* providedBy) {
    if (hook)
        hook();
    else
        options::notYetAvailable(what, providedBy);
}

} // namespace vk::shell::display_ui
