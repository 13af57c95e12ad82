// One reset puts every subsystem's state record back to its start values, the options state and the upper
// libraries' records included through their hooks.
#include "files/files_state.h"
#include "instrument/drl9676/transfer_state.h"
#include "instrument/instrument_globals.h"
#include "instrument/kt5833/kt5833_state.h"
#include "platform/scoped_override.h"
#include "shell/options/options_state.h"
#include "shell/shell_hooks.h"
#include "shell/state/program_state.h"
#include "shell/state/shell_state.h"
#include "shell/text/language_state.h"

#include <gtest/gtest.h>

namespace vk::shell {
namespace {

TEST(ProgramState, OneResetCoversEverySubsystem) {
    int upperResets = 0;
    ShellHooks hooks = defaultShellHooks();
    hooks.resetControlState = [&] { upperResets += 1; };
    hooks.resetAnalysisState = [&] { upperResets += 10; };
    ScopedOverride use(shellHooks(), hooks);

    instrument::instrumentGlobals().ouverture = 1;
    instrument::drl9676::transferState().valNumFichier = 7;
    instrument::kt5833::kt5833State().uncal = true;
    files::filesState().idxEx = 4;
    shellState().grafic = 3;
    options::optionsState().FormatDate = options::kDateAmerican;
    options::optionsState().fTCPServer = 0;
    languageState().langue = kGerman;

    resetProgramState();
    EXPECT_EQ(instrument::instrumentGlobals().ouverture, 0);
    EXPECT_EQ(instrument::drl9676::transferState().valNumFichier, 0);
    EXPECT_FALSE(instrument::kt5833::kt5833State().uncal);
    EXPECT_EQ(files::filesState().idxEx, 0);
    EXPECT_EQ(shellState().grafic, ShellState{}.grafic);
    EXPECT_EQ(options::optionsState().FormatDate, options::kDateEuropean);
    EXPECT_EQ(options::optionsState().fTCPServer, -1);
    EXPECT_EQ(languageState().langue, kEnglish);
    EXPECT_EQ(upperResets, 11);
}

} // namespace
} // namespace vk::shell
