#include "analysis/analysis_install.h"

#include "analysis/analysis_state.h"
#include "analysis/excel/excel_export.h"
#include "analysis/ui/computations.h"
#include "analysis/ui/function_dialog.h"
#include "platform/ui/registry.h"
#include "shell/display_ui/display_hooks.h"
#include "shell/shell_hooks.h"

namespace vk::analysis {

void installAnalysis() {
    // `Fonct` back to its start values, the function dialog's and the serial decoding panel's
    // callbacks, the Display command that opens the dialog, and the workbook export.
    resetAnalysisState();
    shell::shellHooks().resetAnalysisState = resetAnalysisState;
    ui::registerCallback("MajFonction", MajFonction);
    ui::registerCallback("ChoixFonction", ChoixFonction);
    ui::registerCallback("FinRS232", FinRS232);
    shell::display_ui::displayHooks().functionDialog = [] { openFunctionDialog(); };
    excel::installExcelExport();
}

} // namespace vk::analysis
