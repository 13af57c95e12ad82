#include <QApplication>

#include "platform/paths/paths.h"
#include "platform/ui/ui.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vk::paths::setProgramFolder(QCoreApplication::applicationDirPath().toStdString());
    vk::ui::installPromptLogFromEnvironment();

    int panel = vk::ui::loadPanel(0, vk::paths::programFolder() / "loader.uir", 2);
    if (panel < 0) return panel;
    vk::ui::setPanelTitle(panel, "Loader for KORVAL oscilloscopes v3.1");
    vk::ui::setPanelCallback(panel, [](int, int, vk::ui::Event event, int, int) {
        if (event == vk::ui::Event::Close) vk::ui::quitUserInterface(0);
        return 0;
    });
    vk::ui::displayPanel(panel);
    int result = vk::ui::runUserInterface();
    vk::ui::discardAllPanels();
    return result;
}
