/*
 * Forwards the import and export commands to their dialogs, dropping the handle or error code they
 * return, and registers the callbacks and the Control panel hook those dialogs rely on.
 */
#include "control/older/older_dialogs.h"

#include "control/older/control6333_panel.h"
#include "control/older/export6333_dialog.h"
#include "control/older/import_older_dialog.h"
#include "shell/options/options_hooks.h"

namespace vk::control {

void openImportOlder() {
    older::openImportPanel();
}

void openExport6333() {
    older::openExport6333Panel();
}

void installOlderDialogs() {
    older::registerControle6333Callback();
    older::registerExporter6333Callback();
    older::registerImporterCallback();
    shell::options::optionsHooks().openControl6333Panel = older::openControl6333Panel;
}

} // namespace vk::control
