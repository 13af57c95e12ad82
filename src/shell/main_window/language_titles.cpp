#include "shell/main_window/language_titles.h"

#include "platform/ui/controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"
#include "platform/ui/toolkit_language.h"
#include "shell/options/options_tab.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/dialog_texts.h"
#include "shell/text/graph_title.h"
#include "shell/text/language_state.h"
#include "shell/text/shell_texts.h"

#include <span>
#include <string>

namespace vk::shell {

namespace {

struct Title {
    int control;
    const LocalText* text;
    int centredUnder; // 0: stays where it is
};

void apply(int panel, std::span<const Title> titles) {
    for (const Title& t : titles) {
        ui::setValue(panel, t.control, std::string(t.text->shown()));
        if (t.centredUnder) CentrerLabel(panel, t.control, t.centredUnder);
    }
}

// Open graph windows with a default title ("Graph3") take the word of the new language, in
// their title bars and in the window selector of the Display tab.
void retitleGraphWindows() {
    const auto& s = shellState();
    for (int i = 0; i < s.nb_panel; ++i) {
        const int panel = s.Info[static_cast<std::size_t>(i)].panel;
        const auto title = retitledGraphTitle(ui::panelTitle(panel), currentLanguage());
        if (!title) continue;
        ui::setPanelTitle(panel, *title);
        ui::setItemLabel(s.PanelTab[tab_page::Display], display_tab::WindowSelector, i, *title);
    }
}

} // namespace

void CentrerLabel(int panel, int label, int icon) {
    const int width = ui::controlRect(panel, label).width;
    ui::setControlLeft(panel, label, ui::controlRect(panel, icon).left - width / 2 + 24);
}

void ChangementLangue() {
    namespace tx = texts;
    const auto& s = shellState();
    // The toolkit's own buttons and file choosers speak the same language.
    ui::setToolkitLanguage(
        tx::languageCodes[static_cast<std::size_t>(languageIndex(languageState().langue))]);
    for (std::size_t k = 0; k < kTabPages; ++k)
        ui::setPanelTitle(s.PanelTab[k], std::string(tx::tabPages[k].shown()));

    const Title file[] = {{10, &tx::fileTabButtons[0], 2}, {11, &tx::fileTabButtons[1], 3},
                          {12, &tx::fileTabButtons[2], 5}, {13, &tx::fileTabButtons[3], 6},
                          {14, &tx::fileTabButtons[4], 7}, {15, &tx::fileTabButtons[5], 8},
                          {16, &tx::fileTabButtons[6], 9}};
    apply(s.PanelTab[tab_page::File], file);

    const int edit = s.PanelTab[tab_page::Edit];
    const Title editButtons[] = {{13, &tx::editTabButtons[0], 2},
                                 {14, &tx::editTabButtons[1], 3},
                                 {15, &tx::editTabButtons[2], 4},
                                 {16, &tx::editTabButtons[3], 5}};
    apply(edit, editButtons);
    for (int k = 0; k < 3; ++k)
        ui::setLabel(edit, 6 + k, std::string(tx::editTabTexts[static_cast<std::size_t>(k)].shown()));
    const Title editWindow[] = {
        {17, &tx::editTabWindow[0], 0}, {19, &tx::editTabWindow[1], 0}, {21, &tx::editTabWindow[2], 12}};
    apply(edit, editWindow);

    const Title options[] = {{10, &tx::optionsTabButtons[0], 2},
                             {11, &tx::optionsTabButtons[1], 3},
                             {12, &tx::optionsTabButtons[2], 4},
                             {options::kTabFtpServerLabel, &tx::optionsTabButtons[3], options::kTabFtpServer},
                             {13, &tx::optionsTabLabels[0], 0},
                             {14, &tx::optionsTabLabels[1], 0},
                             {15, &tx::optionsTabLabels[2], 0},
                             {17, &tx::optionsTabLabels[3], 0},
                             {18, &tx::optionsTabLabels[4], 0}};
    apply(s.PanelTab[tab_page::Options], options);

    const Title display[] = {{14, &tx::displayTabButtons[0], 2}, {15, &tx::displayTabButtons[1], 3},
                             {16, &tx::displayTabButtons[2], 4}, {17, &tx::displayTabButtons[3], 5},
                             {18, &tx::displayTabButtons[4], 6}, {19, &tx::displayTabButtons[5], 7},
                             {21, &tx::displayTabWindow[0], 9},  {22, &tx::displayTabWindow[1], 10},
                             {23, &tx::displayTabWindow[2], 11}, {24, &tx::displayTabWindow[3], 12}};
    apply(s.PanelTab[tab_page::Display], display);

    const Title help[] = {
        {6, &tx::helpTabButtons[0], 2}, {5, &tx::helpTabButtons[1], 3}, {7, &tx::helpTabButtons[2], 4}};
    apply(s.PanelTab[tab_page::Help], help);

    const int bar = panelHandle(panel_number::StatusBarPanel);
    ui::setLabel(bar, status_bar::ControlButton, std::string(tx::statusBarControl.shown()));
    ui::setOnOffTexts(bar, status_bar::ConnectSwitch, std::string(tx::connectSwitch.shownFirst()),
                      std::string(tx::connectSwitch.shownSecond()));
    ui::setOnOffTexts(s.PanelTab[tab_page::Options], options::kTabSaveSwitch,
                      std::string(tx::offOn.shownFirst()), std::string(tx::offOn.shownSecond()));
    retitleGraphWindows();
    for (std::size_t k = 0; k < tx::graphContextMenu.size(); ++k)
        ui::setMenuItemLabel(s.menu3, static_cast<int>(k) + 3, std::string(tx::graphContextMenu[k]->shown()));
}

} // namespace vk::shell
