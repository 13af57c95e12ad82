#include "shell/help/gestion_aide.h"

#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "platform/ui/registry.h"
#include "shell/help/about_date.h"
#include "shell/main_window/shell_services.h"
#include "shell/shell_hooks.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/web_pages.h"

#include <string>

namespace vk::shell::help {

namespace {

using ui::Event;

constexpr ui::Colour kHighlight = 0xFFCC00;
constexpr ui::Colour kVisitedLink = 0x800080;
constexpr const char* kProgramFile = "vkdoran";

void openPage(const std::string& url) {
    if (const auto& open = shellServices().openUrl) open(url);
}

void showAbout() {
    const int splash = panelHandle(panel_number::SplashPanel);
    if (splash <= 0) return;
    std::string date;
    if (const auto d = fileDate(shellState().directory / kProgramFile))
        date = aboutDateText(currentLanguage(), d->day, d->month, d->year);
    ui::setValue(splash, splash::BuildDate, date);
    ui::setVisible(splash, splash::BuildDate, true);
    ui::setVisible(splash, splash::StartingText, false);
    ui::setVisible(splash, splash::CloseButton, true);
    ui::installPopup(splash);
}

void clearHighlights(int panel) {
    for (int c = help_tab::Manual; c <= help_tab::About; ++c)
        ui::setBackgroundColour(panel, c, ui::kTransparent);
}

} // namespace

void GestionAide(int, int item, void*, int) {
    switch (item) {
    case cmd::HelpManual:
        if (const auto& open = shellServices().openDocument)
            open(manualPath(shellState().directory, currentLanguage()));
        break;
    case cmd::HelpWebPage:
        openPage(web_pages::downloadPage(currentLanguage()));
        break;
    case cmd::HelpAbout:
        showAbout();
        break;
    default:
        break;
    }
}

int GestionAide2(int panel, int control, Event event, int, int) {
    const bool button = control >= help_tab::Manual && control <= help_tab::About;
    switch (event) {
    case Event::LeftClickUp:
        clearHighlights(panel);
        if (button) shell::GestionAide(0, cmd::HelpManual + 2 * (control - help_tab::Manual), nullptr, panel);
        break;
    case Event::MousePointerMove:
        if (button) ui::setBackgroundColour(panel, control, kHighlight);
        if (control >= help_tab::FirstBackground && control <= help_tab::LastBackground)
            clearHighlights(panel);
        break;
    case Event::LeftClick:
        if (button) ui::setBackgroundColour(panel, control, kHighlight);
        break;
    default:
        break;
    }
    return 0;
}

int Presentation(int panel, int control, Event event, int data1, int) {
    // The close button answers its press as well as the keyboard's commit; the links a click.
    if (control == splash::CloseButton && (event == Event::LeftClick || event == Event::Commit)) {
        if (ui::topPopupPanel() == panel) ui::removePopup(panel);
        return 0;
    }
    // Escape closes the About panel as its close button does, wherever the focus is on it.
    if (event == Event::KeyPress && data1 == ui::key::Escape) {
        if (ui::topPopupPanel() != panel) return 0;
        ui::removePopup(panel);
        return 1;
    }
    if (event != Event::LeftClick) return 0;
    switch (control) {
    case splash::HomeLink:
        ui::setTextColour(panel, control, kVisitedLink);
        openPage(web_pages::homePage());
        break;
    case splash::SupportLink:
        ui::setTextColour(panel, control, kVisitedLink);
        openPage(web_pages::supportPage(currentLanguage()));
        break;
    default:
        break;
    }
    return 0;
}

void installHelp() {
    ui::registerCallback("GestionAide2", GestionAide2);
    ui::registerCallback("Presentation", Presentation);
    shellHooks().gestionAide = GestionAide;
}

} // namespace vk::shell::help
