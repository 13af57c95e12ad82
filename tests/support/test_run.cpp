#include "support/test_run.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

namespace vk::test {

int runAllTests(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace vk::test
