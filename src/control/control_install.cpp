#include "control/control_install.h"

#include "control/older/older_dialogs.h"
#include "control/older/transfer_names.h"
#include "shell/shell_hooks.h"

namespace vk::control {

void installControl() {
    // Each entry this library brings is set here, e.g. shellHooks().x = control::X.
    installOlderDialogs();
    shell::shellHooks().resetControlState = [] { older::resetTransferNamesState(); };
}

} // namespace vk::control
