/*
 * Resets the analysis state first, then registers the callbacks under their string names and sets
 * the hook, whose lambda calls openFunctionDialog only when it is invoked.
 */
#include "analysis/install.h"

#include "analysis/analysis_state.h"
#include "analysis/ui/computations.h"
#include "analysis/ui/function_dialog.h"
#include "platform/ui/registry.h"
#include "shell/display_ui/display_hooks.h"

namespace vk::analysis {

void install() {
    resetAnalysisState();
    vk::ui::registerCallback("MajFonction", MajFonction);
    vk::ui::registerCallback("ChoixFonction", ChoixFonction);
    vk::ui::registerCallback("FinRS232", FinRS232);
    shell::display_ui::displayHooks().functionDialog = [] { openFunctionDialog(); };
}

} // namespace vk::analysis
