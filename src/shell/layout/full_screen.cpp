#include "shell/layout/full_screen.h"

namespace vk::shell::layout {

WindowRect fullScreenRect(int mainWidth, int mainHeight) {
    return WindowRect{kGraphAreaTop, kGraphAreaLeft, mainHeight - kFullScreenHeightMargin,
                      mainWidth - kFullScreenWidthMargin};
}

FullScreenResult AjustPleinEcran(const WindowRect& current, const WindowRect& saved, bool isActivePanel,
                                 int mainWidth, int mainHeight) {
    const WindowRect full = fullScreenRect(mainWidth, mainHeight);
    if (current == full) {
        if (saved.height <= 0 || saved.width <= 0) return {current, saved, false};
        return {saved, saved, !(saved == current)};
    }
    if (!isActivePanel) return {current, saved, false};
    return {full, current, true};
}

WindowRect limitMove(WindowRect r) {
    if (r.top < kGraphAreaTop) r.top = kGraphAreaTop;
    if (r.left <= 2) r.left = kGraphAreaLeft;
    return r;
}

} // namespace vk::shell::layout
