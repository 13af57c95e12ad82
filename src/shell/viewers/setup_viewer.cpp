// The setup viewer: a window per setup file, laid out by the view of the file's family.
#include "shell/viewers/setup_viewer.h"

#include "instrument/instrument_globals.h"
#include "instrument/setup_view/setup_views.h"
#include "platform/message_numbers.h"
#include "platform/paths/atomic_file.h"
#include "platform/ui/control_style.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/panels.h"
#include "shell/errors/popup_erreur.h"
#include "shell/opener/trace_opener.h"
#include "shell/state/ui_ids.h"
#include "shell/text/local_text.h"
#include "shell/text/shell_texts.h"
#include "shell/viewers/cell_flow.h"
#include "shell/viewers/viewer_windows.h"
#include "shell/viewers/viewers.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace vk::shell {

namespace {

namespace sv = instrument::setup_view;
// Enough for every view: the block form's record ends at most 50 + 6 + 1640 bytes in.
constexpr std::size_t kReadLimit = 4096;
// The least space between the window's edges and its texts.
constexpr int kViewerMargin = 8;

std::optional<std::string> readSetup(const std::filesystem::path& path) {
    return paths::readWholeFile(path, kReadLimit);
}

std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

int show(int panel, const std::optional<sv::SetupCells>& cells) {
    if (!cells) return -1;
    drawSetupCells(panel, *cells);
    return 0;
}

} // namespace

void drawSetupCells(int panel, const sv::SetupCells& cells) {
    std::vector<int> ids;
    std::vector<viewers::FlowBox> boxes;
    for (const auto& cell : cells) {
        ui::ControlDef def;
        def.kind = "text";
        def.rect = {cell.top, cell.left, 0, 0};
        def.value = cell.text;
        const int id = ui::newControl(panel, def);
        if (id <= 0) continue;
        if (cell.heading) {
            // Set apart in bold: the text is sized again in its bold font.
            ui::setTextBold(panel, id, true);
            ui::setValue(panel, id, cell.text);
        }
        ids.push_back(id);
        boxes.push_back({cell.top, cell.left, ui::controlRect(panel, id).width});
    }
    // The columns move right as far as their texts need in the user's language, and the window
    // widens to hold them.
    const std::vector<int> lefts = viewers::flowColumns(boxes, kViewerMargin);
    int right = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ui::setControlLeft(panel, ids[i], lefts[i]);
        right = std::max(right, lefts[i] + boxes[i].width);
    }
    const ui::Rect r = ui::panelRect(panel);
    if (right + kViewerMargin > r.width) ui::setPanelSize(panel, r.height, right + kViewerMargin);
}

int dvDRL9676_ViewSetup(int panel, const std::filesystem::path& path, std::size_t size) {
    const auto bytes = readSetup(path);
    if (!bytes) return -1;
    // The volts and times per division as the connected instrument's identification left them.
    const auto& tables = instrument::instrumentGlobals().tables;
    drawSetupCells(panel, sv::drl9676SetupCells(bytesOf(*bytes), size, currentLanguage(), tables.cmdVolt,
                                                tables.cmdTimeBase));
    return 0;
}

int dvKT5833_ViewSetup(int panel, const std::filesystem::path& path) {
    const auto bytes = readSetup(path);
    return bytes ? show(panel, sv::kt5833SetupCells(bytesOf(*bytes), currentLanguage())) : -1;
}

int dvKT6333_ViewSetup(int panel, const std::filesystem::path& path) {
    const auto bytes = readSetup(path);
    return bytes ? show(panel, sv::kt6333SetupCells(bytesOf(*bytes), currentLanguage())) : -1;
}

int dvKT7833_ViewSetup(int panel, const std::filesystem::path& path) {
    const auto bytes = readSetup(path);
    return bytes ? show(panel, sv::kt7833SetupCells(bytesOf(*bytes), currentLanguage())) : -1;
}

int VisuSetup(const std::filesystem::path& path, int byUser, ViewerFile owner) {
    ui::WaitCursor wait;
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(path, ec);
    const auto head = ec ? std::nullopt : paths::readWholeFile(path, sv::kHeadBytes);
    if (!head) {
        PopupErreur(msg::NoFile);
        return -1;
    }
    const int panel = viewers::loadViewer(panel_number::SetupViewerPanel, path, owner);
    if (panel <= 0) return panel < 0 ? panel : -1;
    TraducMenu2(panel, kSetupKind);
    if (byUser == 1) viewers::titleWithPath(panel, texts::fileKinds[kSetupKind].shown(), path);
    ui::displayPanel(panel);

    const std::size_t size = sv::countedSize(static_cast<std::size_t>(fileSize));
    int result = -1;
    switch (sv::chooseSetupView(bytesOf(*head), size)) {
    case sv::SetupFamily::KT7833:
        result = dvKT7833_ViewSetup(panel, path);
        break;
    case sv::SetupFamily::Current:
        result = dvDRL9676_ViewSetup(panel, path, size);
        break;
    case sv::SetupFamily::KT5833:
        result = dvKT5833_ViewSetup(panel, path);
        break;
    case sv::SetupFamily::KT6333:
        result = dvKT6333_ViewSetup(panel, path);
        break;
    }
    if (result != 0) {
        PopupErreur(msg::InvalidFormat);
        return panel;
    }
    if (byUser == 1) files::MemoFichier(path);
    return panel;
}

} // namespace vk::shell
