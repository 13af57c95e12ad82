#include "shell/state/shell_state.h"

#include "files/trace_model.h"
#include "platform/ui/tray.h"

namespace vk::shell {

ShellState::ShellState() = default;
ShellState::~ShellState() = default;
ShellState::ShellState(ShellState&&) noexcept = default;
ShellState& ShellState::operator=(ShellState&&) noexcept = default;

namespace {
ShellState state;
} // namespace

ShellState& shellState() {
    return state;
}

void resetShellState() {
    state = ShellState{};
}

int panelHandle(int number) {
    if (number < 0 || number >= kPanelSlots) return 0;
    return state.FenPrinc[static_cast<std::size_t>(number)];
}

int windowIndexOfPanel(int panel) {
    if (panel <= 0) return -1;
    for (int i = 0; i < state.nb_panel && i < files::kWindowCount; ++i)
        if (state.Info[static_cast<std::size_t>(i)].panel == panel) return i;
    return -1;
}

} // namespace vk::shell
