// The firmware loader: sends a firmware image from vers.dv to an instrument's boot loader.
// One optional argument: the image code (0 to 12) chosen by the main program.
#include "loader/loader_settings.h"
#include "loader/ui/loader_window.h"
#include "platform/paths/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"

int main(int argc, char** argv) {
    vk::ui::Application app(argc, argv);
    vk::paths::setProgramFolder(QCoreApplication::applicationDirPath().toStdString());
    vk::ui::installPromptLogFromEnvironment();
    vk::paths::WorkFolderGuard workFolder; // the extracted images live there

    const auto opening = vk::loader::ui::openLoaderWindow(
        vk::loader::ui::defaultWindowOptions(vk::loader::parseImageCode(argc, argv)));
    if (opening.exitStatus) return *opening.exitStatus;
    const int result = vk::ui::runUserInterface();
    vk::loader::ui::closeLoaderWindow();
    return result;
}
