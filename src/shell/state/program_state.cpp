#include "shell/state/program_state.h"

#include "files/files_state.h"
#include "instrument/instrument_globals.h"
#include "platform/ui/toolkit_language.h"
#include "shell/display/display_state.h"
#include "shell/errors/popup_erreur.h"
#include "shell/options/options_state.h"
#include "shell/shell_hooks.h"
#include "shell/state/shell_state.h"
#include "shell/text/language_state.h"

namespace vk::shell {

void resetProgramState() {
    instrument::resetInstrumentGlobals();
    files::resetFilesState();
    resetShellState();
    display::resetDisplayState();
    options::resetOptionsState();
    resetLanguageState();
    ui::setToolkitLanguage("en");
    resetErrorPopupState();
    if (const auto& reset = shellHooks().resetControlState) reset();
    if (const auto& reset = shellHooks().resetAnalysisState) reset();
}

} // namespace vk::shell
