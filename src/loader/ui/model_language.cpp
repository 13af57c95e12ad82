// The model ring and the language buttons of the main panel.
#include "loader/loader_settings.h"
#include "loader/loader_state.h"
#include "loader/ui/loader_window.h"
#include "loader/ui/panel_actions.h"
#include "platform/ui/controls.h"

namespace vk::loader::ui {

namespace vui = vk::ui;

void showRingChoice() {
    const int panel = loaderUi().panel;
    const auto view = ringView(vui::currentIndex(panel, ctl::kModelRing), loaderState().langue);
    vui::setVisible(panel, ctl::kDisplaySwitch, view.displaySwitchVisible);
    vui::setValue(panel, ctl::kDuration, view.durationText);
    vui::setCurrentIndex(panel, ctl::kModelPhoto, view.photo);
}

void applyLanguage(int langue) {
    const int panel = loaderUi().panel;
    loaderState().langue = langue;
    const auto view = languageView(langue);
    for (int i = 0; i < kLanguageCount; ++i)
        vui::setValue(panel, ctl::kLanguage0 + i, i == view.activeButton ? 1 : 0);
    vui::setValue(panel, ctl::kSupportAddress, view.supportAddress);
    vui::setLabel(panel, ctl::kQuit, view.quitLabel);
    showRingChoice();
}

} // namespace vk::loader::ui
