#include "shell/state/shell_state.h"

#include "files/trace_model.h"
#include "platform/ui/tray.h"
#include "shell/state/ui_ids.h"

namespace vk::shell {

ShellState::ShellState() = default;
ShellState::~ShellState() = default;
ShellState::ShellState(ShellState&&) noexcept = default;
ShellState& ShellState::operator=(ShellState&&) noexcept = default;

namespace {
ShellState shellRecord;
} // namespace

ShellState& shellState() {
    return shellRecord;
}

void resetShellState() {
    shellRecord = ShellState{};
}

int panelHandle(int number) {
    if (number < 0 || number >= kPanelSlots) return 0;
    return shellRecord.FenPrinc[static_cast<std::size_t>(number)];
}

int windowIndexOfPanel(int panel) {
    if (panel <= 0) return -1;
    for (int i = 0; i < shellRecord.nb_panel && i < files::kWindowCount; ++i)
        if (shellRecord.Info[static_cast<std::size_t>(i)].panel == panel) return i;
    return -1;
}

int mainPanel() {
    return panelHandle(panel_number::MainPanel);
}

GraphWindow& windowRecord(int w) {
    return shellRecord.Info.at(static_cast<std::size_t>(w));
}

} // namespace vk::shell
