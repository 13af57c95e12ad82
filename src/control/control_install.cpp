#include "control/control_install.h"

#include "control/panel/control_panel.h"

namespace vk::control {

void installControl() {
    installControlPanel();
}

} // namespace vk::control
