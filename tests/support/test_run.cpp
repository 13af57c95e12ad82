#include "support/test_run.h"

#include "platform/ui/application.h"

#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace vk::test {

int runAllTests(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The programs' own application object, with the same start-up.
    ui::Application app(argc, argv);
    // What Qt itself keeps between runs (its file dialogs' folders and column widths) goes to a
    // folder of this run's own, never into the user's settings.
    const QTemporaryDir qtSettings;
    if (qtSettings.isValid()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtSettings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qtSettings.path());
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace vk::test
