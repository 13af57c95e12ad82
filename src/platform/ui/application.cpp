#include "platform/ui/application.h"

#include <clocale>

namespace vk::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace vk::ui
