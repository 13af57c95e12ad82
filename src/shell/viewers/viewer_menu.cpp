// ViewerMenu of the image and setup viewers: Copy, Save, Print and Exit.
#include "files/viewer_save_name.h"
#include "platform/message_numbers.h"
#include "platform/paths/atomic_file.h"
#include "platform/paths/paths.h"
#include "platform/ui/clipboard_print.h"
#include "platform/ui/controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"
#include "platform/ui/registry.h"
#include "shell/errors/popup_erreur.h"
#include "shell/main_window/sortir.h"
#include "shell/opener/opener_services.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/shell_texts.h"
#include "shell/viewers/viewer_windows.h"
#include "shell/viewers/viewers.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace vk::shell {

namespace {

namespace fs = std::filesystem;
constexpr int kPictureMinHeight = 50;

bool shownFileIsProgramOwned(int panel) {
    const auto& owned = shellState().ownedViewerFiles;
    return std::any_of(owned.begin(), owned.end(), [panel](const auto& e) { return e.first == panel; });
}

void copyToClipboard(int panel) {
    if (ui::controlRect(panel, viewer::Picture).height >= kPictureMinHeight)
        ui::copyControlToClipboard(panel, viewer::Picture);
    else
        ui::copyPanelToClipboard(panel);
}

// The file dialog, asked again while the user declines to replace an existing file.
std::optional<fs::path> chooseTarget(const files::SaveProposal& proposal) {
    ui::FileRequest request;
    request.mode = ui::FileRequest::Mode::Save;
    request.title = std::string(texts::expli.shown());
    std::error_code ec;
    request.folder = fs::current_path(ec);
    request.pattern = proposal.pattern;
    request.filters = {proposal.filter};
    request.restrictExtension = true;
    request.confirmOverwrite = false; // asked below, in the program's words
    for (;;) {
        auto chosen = ui::prompter().selectFile(request);
        if (!chosen) return std::nullopt;
        if (!fs::exists(*chosen, ec)) return chosen;
        if (ui::prompter().question(std::string(texts::saveTitle.shown()),
                                    std::string(texts::replaceQuestion.shown()),
                                    std::string(texts::noYes.shownSecond()),
                                    std::string(texts::noYes.shownFirst()), false, false))
            return chosen;
    }
}

void saveAs(int panel) {
    const fs::path shown = ui::stringValue(panel, viewer::ShownFile);
    const bool image = ui::panelNumber(panel) == panel_number::ImageViewerPanel;
    const auto proposal = files::proposedSaveName(
        shown, image ? files::ViewerKind::Image : files::ViewerKind::Setup, shownFileIsProgramOwned(panel));
    const auto target = chooseTarget(proposal);
    if (!target) return;
    std::error_code ec;
    if (fs::equivalent(shown, *target, ec)) return; // the file itself: nothing to do
    const auto bytes = paths::readWholeFile(shown, std::numeric_limits<std::size_t>::max());
    if (!bytes) {
        PopupErreur(msg::OpenError);
        return;
    }
    // The copy replaces an existing target only once it is whole.
    if (!paths::writeFileAtomically(*target, *bytes)) {
        PopupErreur(msg::WriteError);
        return;
    }
    viewers::titleWithPath(panel, image ? texts::image.shown() : texts::fileKinds[kSetupKind].shown(),
                           *target);
}

void print(int panel) {
    ui::PrintOptions options;
    options.scaleToPage = true; // the whole panel on the page
    options.title = ui::panelTitle(panel);
    ui::PrintSettings settings;
    ui::printPanel(panel, options, settings);
}

} // namespace

void TraducMenu2(int panel, int kind) {
    ui::setPanelTitle(panel, std::string(texts::fileKinds[static_cast<std::size_t>(kind)].shown()));
    const int bar = ui::panelMenuBar(panel);
    if (bar <= 0) return;
    ui::setMenuItemLabel(bar, viewer::Menu, std::string(texts::viewerMenuTitle.shown()));
    const int items[] = {viewer::Copy, viewer::Save, viewer::Print, viewer::Quit};
    for (std::size_t k = 0; k < texts::viewerMenuItems.size(); ++k)
        ui::setMenuItemLabel(bar, items[k], std::string(texts::viewerMenuItems[k].shown()));
}

void GestionMenu(int, int menuItem, void*, int panel) {
    switch (menuItem) {
    case viewer::Copy:
        copyToClipboard(panel);
        break;
    case viewer::Save:
        saveAs(panel);
        break;
    case viewer::Print:
        print(panel);
        break;
    case viewer::Quit:
        ui::raisePanelEvent(panel, ui::Event::Close);
        break;
    default:
        break;
    }
}

void installViewers() {
    ui::registerCallback("AjustageImage", [](int panel, int, ui::Event e, int d1, int d2) {
        return AjustageImage(panel, e, d1, d2);
    });
    ui::registerMenuCallback("GestionMenu",
                             [](int bar, int item, int panel) { GestionMenu(bar, item, nullptr, panel); });
    // The memory dialogs open, with userFlag 0, the transfer files they fetched into the run's
    // private work folder: those are the program's own, deleted when their viewer closes.
    auto owner = [](const fs::path& path, int userFlag) {
        std::error_code ec;
        const bool inWorkFolder = fs::equivalent(path.parent_path(), paths::workFolder(), ec);
        return userFlag == 0 && inWorkFolder ? ViewerFile::ProgramTemporary : ViewerFile::User;
    };
    auto& s = files::openerServices();
    s.VisuImage = [owner](const fs::path& path, int userFlag) {
        VisuImage(path, userFlag, owner(path, userFlag));
    };
    s.VisuSetup = [owner](const fs::path& path, int userFlag) {
        VisuSetup(path, userFlag, owner(path, userFlag));
    };
}

} // namespace vk::shell
