#include "shell/translate/traduc_dialogs.h"

#include "instrument/instrument_globals.h"
#include "platform/ui/controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"
#include "shell/numero_fichier/numero_fichier.h"
#include "shell/text/dialog_texts.h"
#include "shell/text/shell_texts.h"

#include <string>

namespace vk::shell {

namespace {

// Items 0 to count - 1 of a list take the file-kind words (trace, setup, screen copy).
void kindItems(int panel, int control) {
    const int count = ui::itemCount(panel, control);
    for (int k = 0; k < 3 && k < count; ++k)
        ui::setItemLabel(panel, control, k,
                         std::string(texts::fileKinds[static_cast<std::size_t>(k)].shown()));
}

// The source ring: front panel, memory, then the card.
void sourceItems(int panel, int control, std::string_view card) {
    const int count = ui::itemCount(panel, control);
    for (int k = 0; k < 2 && k < count; ++k)
        ui::setItemLabel(panel, control, k,
                         std::string(texts::sourceItems[static_cast<std::size_t>(k)].shown()));
    if (count > 2) ui::setItemLabel(panel, control, 2, std::string(card));
}

} // namespace

void TraducImporter(int panel) {
    namespace p = import_panel;
    ui::setPanelTitle(panel, std::string(texts::importTitle.shown()));
    ui::setLabel(panel, p::Close, std::string(texts::quit.shown()));
    ui::setLabel(panel, p::List, std::string(texts::waveformLabel.shown()));
    kindItems(panel, p::Kind);
}

void TraducImporter6333(int panel) {
    namespace p = import6333_panel;
    const auto& setUp = instrument::instrumentGlobals().SetUp;
    ui::setPanelTitle(panel, std::string(texts::importTitle.shown()));
    ui::setLabel(panel, p::Close, std::string(texts::quit.shown()));
    ui::setLabel(panel, p::FileName, std::string(texts::fileName.shown()));
    if (setUp.FamilyCode == instrument::kFamilyCurrent) {
        ui::setLabel(panel, p::Kind, std::string(texts::typeOfFiles.shown()));
        ui::setLabel(panel, p::Source, std::string(texts::source.shown()));
    }
    kindItems(panel, p::Kind);
    sourceItems(panel, p::Source, setUp.storageChoiceAvailable ? texts::sdCard : texts::pcCard);
}

void TraducExporter6333(int panel) {
    namespace p = export6333_panel;
    ui::setPanelTitle(panel, std::string(texts::exportTitle.shown()));
    ui::setLabel(panel, p::Close, std::string(texts::quit.shown()));
    ui::setLabel(panel, p::FileName, std::string(texts::fileName.shown()));
    ui::setLabel(panel, p::Source, std::string(texts::drives.shown()));
    ui::setLabel(panel, p::List, std::string(texts::waveformLabel.shown()));
    sourceItems(panel, p::Source, texts::pcCard);
}

void TraducNumFichier(int panel) {
    namespace p = trace_number_panel;
    ui::setPanelTitle(panel, std::string(texts::numberOfFileTitle.shown()));
    ui::setValue(panel, p::Prompt, std::string(texts::numberOfFileText.shown()));
    ui::setLabel(panel, p::Cancel, std::string(texts::quit.shown()));
}

void TraducMenu2(int panel, int menuBar, int k) {
    if (k >= 0 && k < 3)
        ui::setPanelTitle(panel, std::string(texts::fileKinds[static_cast<std::size_t>(k)].shown()));
    constexpr int items[] = {viewer_menu::FileMenu, viewer_menu::Copy, viewer_menu::Save, viewer_menu::Print,
                             viewer_menu::Exit};
    for (std::size_t i = 0; i < texts::viewerMenu.size(); ++i)
        ui::setMenuItemLabel(menuBar, items[i], std::string(texts::viewerMenu[i].shown()));
}

} // namespace vk::shell
