#include "shell/display/display_state.h"

#include "shell/windows_files/window_close.h"

namespace vk::shell::display {

namespace {
DisplayState displayRecord;
} // namespace

DisplayState& displayState() {
    return displayRecord;
}

void resetDisplayState() {
    displayRecord = DisplayState{};
}

void displayWindowCreated(DisplayState& s, int w) {
    if (w < 0 || w >= files::kWindowCount) return;
    s.Curs[static_cast<std::size_t>(w)] = CursorMemo{};
    s.graticulePlots[static_cast<std::size_t>(w)].clear();
}

void displayWindowClosed(DisplayState& s, int closed, int count) {
    closeWindowEntry(s.Curs, closed, count, CursorMemo{});
    closeWindowEntry(s.graticulePlots, closed, count, std::vector<int>{});
}

} // namespace vk::shell::display
