// The image viewer: one top-level window per picture file.
#include "platform/message_numbers.h"
#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "shell/errors/popup_erreur.h"
#include "shell/main_window/sortir.h"
#include "shell/opener/trace_opener.h"
#include "shell/state/ui_ids.h"
#include "shell/text/shell_texts.h"
#include "shell/viewers/viewer_windows.h"
#include "shell/viewers/viewers.h"

namespace vk::shell {

namespace {
constexpr int kScreenCopyKind = 2;
} // namespace

int VisuImage(const std::filesystem::path& path, int userFlag, ViewerFile owner) {
    const int panel = viewers::loadViewer(panel_number::ImageViewerPanel, path, ViewerFile::User);
    if (panel <= 0) return panel < 0 ? panel : -1;
    TraducMenu2(panel, kScreenCopyKind);
    const int status = ui::setPicture(panel, viewer::Picture, path);
    if (status != ui::kOk) {
        ui::discardPanel(panel);
        PopupErreur(status == ui::kErrFileNotFound ? msg::NoFile : msg::InvalidFormat);
        return -1;
    }
    if (owner == ViewerFile::ProgramTemporary) markViewerFileOwned(panel, path);
    if (userFlag == 1) {
        viewers::titleWithPath(panel, texts::image.shown(), path);
        files::MemoFichier(path);
    }
    // The window takes the picture's own size; from then on the picture follows the window.
    int height = 0, width = 0;
    ui::pictureSize(panel, viewer::Picture, height, width);
    ui::setControlRect(panel, viewer::Picture, {0, 0, height, width});
    ui::setPanelSize(panel, height, width);
    ui::setPictureScaled(panel, viewer::Picture, true);
    ui::displayPanel(panel);
    return panel;
}

int AjustageImage(int panel, ui::Event event, int eventData1, int eventData2) {
    switch (event) {
    case ui::Event::PanelSize: {
        const ui::Rect r = ui::panelRect(panel);
        ui::setControlRect(panel, viewer::Picture, {0, 0, r.height, r.width});
        break;
    }
    case ui::Event::Close:
        Sortir(panel, event, eventData1, eventData2);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace vk::shell
