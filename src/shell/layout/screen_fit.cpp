#include "shell/layout/screen_fit.h"

#include <algorithm>

namespace vk::shell::layout {

WindowRect fitOnScreen(const WindowRect& wanted, const WindowRect& screen) {
    if (screen.height <= 0 || screen.width <= 0) return wanted;
    WindowRect r = wanted;
    r.height = std::min(r.height, screen.height);
    r.width = std::min(r.width, screen.width);
    r.top = std::clamp(r.top, screen.top, screen.top + screen.height - r.height);
    r.left = std::clamp(r.left, screen.left, screen.left + screen.width - r.width);
    return r;
}

} // namespace vk::shell::layout
