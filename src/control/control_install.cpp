#include "control/control_install.h"

namespace vk::control {

void installControl() {
    // Each entry this library brings is set here, e.g. shellHooks().x = control::X.
}

} // namespace vk::control
