#include <QApplication>

#include "platform/paths/paths.h"
#include "platform/ui/ui.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vk::paths::WorkFolderGuard workFolder;
    vk::paths::setProgramFolder(QCoreApplication::applicationDirPath().toStdString());
    vk::ui::installPromptLogFromEnvironment();
    const auto resources = vk::paths::programFolder() / "vkdoran.uir";

    int splash = vk::ui::loadPanel(0, resources, 20);
    if (splash < 0) {
        vk::ui::prompter().message("ERROR", "FATAL RUNTIME ERROR\n\nFile VKDORAN.UIR not found !\n");
        return 1;
    }
    int mainPanel = vk::ui::loadPanel(0, resources, 28);
    if (mainPanel < 0) return 1;
    vk::ui::setPanelTitle(mainPanel, "VK-DORAN version 6.3");
    vk::ui::setPanelCallback(mainPanel, [](int, int, vk::ui::Event event, int, int) {
        if (event == vk::ui::Event::Close) vk::ui::quitUserInterface(0);
        return 0;
    });
    vk::ui::displayPanel(mainPanel);
    int result = vk::ui::runUserInterface();
    vk::ui::discardAllPanels();
    return result;
}
