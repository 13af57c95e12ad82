#include <QApplication>
#include <QLabel>

#include "platform/paths/paths.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vk::paths::WorkFolderGuard workFolder;
    vk::paths::setProgramFolder(QCoreApplication::applicationDirPath().toStdString());
    QLabel label("VK-DORAN version 6.3");
    label.show();
    return app.exec();
}
