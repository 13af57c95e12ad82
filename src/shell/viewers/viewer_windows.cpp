#include "shell/viewers/viewer_windows.h"

#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "shell/main_window/sortir.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"

#include <fmt/format.h>

namespace vk::shell::viewers {

int loadViewer(int number, const std::filesystem::path& path, ViewerFile owner) {
    const int panel = ui::loadPanel(0, shellState().directory / kResourceFileName, number);
    if (panel <= 0) return panel < 0 ? panel : -1;
    int& count = shellState().nbBMP;
    ui::setPanelPosition(panel, 80 + 20 * (count % 20), 80 + 20 * (count % 40));
    ++count;
    ui::setValue(panel, viewer::ShownFile, path.string());
    if (owner == ViewerFile::ProgramTemporary) markViewerFileOwned(panel, path);
    return panel;
}

void titleWithPath(int panel, std::string_view word, const std::filesystem::path& path) {
    ui::setPanelTitle(panel, fmt::format("{} : {}", word, path.string()));
}

} // namespace vk::shell::viewers
