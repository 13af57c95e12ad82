#include "analysis/analysis_install.h"
#include "control/control_install.h"
#include "platform/paths/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/prompter.h"
#include "shell/main_window/shell_services.h"
#include "shell/main_window/startup.h"

int main(int argc, char** argv) {
    vk::ui::Application app(argc, argv);
    // The upper libraries put their entries into the shell's hook tables.
    vk::control::installControl();
    vk::analysis::installAnalysis();
    vk::paths::WorkFolderGuard workFolder;
    vk::paths::setProgramFolder(QCoreApplication::applicationDirPath().toStdString());
    // Unattended runs answer every pop-up with its default; the first-start language question
    // (a panel of its own) then keeps the default language.
    if (vk::ui::installPromptLogFromEnvironment())
        vk::shell::shellServices().chooseLanguage = [] { return -1; };
    return vk::shell::runVkdoran();
}
