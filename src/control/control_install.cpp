#include "control/control_install.h"

#include "control/exchange/exchange_state.h"
#include "control/exchange/file_exchange.h"
#include "control/exchange/import_dialog.h"
#include "control/panel/control_panel.h"
#include "shell/shell_hooks.h"

namespace vk::control {

void installControl() {
    // Each entry this library brings is set here, e.g. shellHooks().x = control::X.
    auto& hooks = shell::shellHooks();
    hooks.cmdFileImport = CmdFileImport;
    hooks.cmdFileExport = CmdFileExport;
    hooks.resetControlState = resetExchangeState;
    registerImporterCallback();
    installControlPanel();
}

} // namespace vk::control
