#include "loader/ui/loader_window.h"

#include <algorithm>

#include "loader/firmware_container.h"
#include "loader/instructions_launcher.h"
#include "loader/loader_settings.h"
#include "loader/loader_state.h"
#include "loader/loader_texts.h"
#include "loader/ui/panel_actions.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui.h"

namespace vk::loader::ui {

namespace vui = vk::ui;

namespace {

// Transfert: the main panel's ring, buttons and timer.
int transfertCallback(int, int control, vui::Event event, int, int) {
    if (control == ctl::kTimer && event == vui::Event::TimerTick) timerTick();
    if (event != vui::Event::Commit) return 0;
    switch (control) {
    case ctl::kModelRing:
        showRingChoice();
        break;
    case ctl::kStart:
        pressStart();
        break;
    case ctl::kStop:
        pressStop();
        break;
    case ctl::kQuit:
        requestExit();
        break;
    default:
        break;
    }
    return 0;
}

// Sortir: the main panel's close box.
int sortirCallback(int, int, vui::Event event, int, int) {
    if (event == vui::Event::Close) requestExit();
    return 0;
}

int langueCallback(int, int control, vui::Event event, int, int) {
    if (event == vui::Event::Commit && control >= ctl::kLanguage0 &&
        control < ctl::kLanguage0 + kLanguageCount)
        applyLanguage(control - ctl::kLanguage0);
    return 0;
}

int helpCallback(int, int, vui::Event event, int, int) {
    if (event == vui::Event::Commit) openInstructions();
    return 0;
}

int instructionsCallback(int, int, vui::Event event, int, int) {
    if (event == vui::Event::Commit) confirmInstructions();
    return 0;
}

} // namespace

LoaderUi& loaderUi() {
    static LoaderUi ui;
    return ui;
}

WindowOptions defaultWindowOptions(std::optional<int> imageCode) {
    WindowOptions options;
    options.resourceFile = vk::paths::programFolder() / "loader.uir";
    options.iniPath = loaderIniPath();
    options.container = containerPath();
    options.imageCode = imageCode;
    return options;
}

void registerLoaderCallbacks() {
    vui::registerCallback("Transfert", transfertCallback);
    vui::registerCallback("Sortir", sortirCallback);
    vui::registerCallback("Langue", langueCallback);
    vui::registerCallback("Help", helpCallback);
    vui::registerCallback("Instructions", instructionsCallback);
}

Opening openLoaderWindow(const WindowOptions& options) {
    registerLoaderCallbacks();
    auto& ui = loaderUi();
    ui = LoaderUi{};
    ui.options = options;

    const int panel = vui::loadPanel(0, options.resourceFile, kLoaderPanel);
    if (panel < 0) return {0, panel};
    ui.panel = panel;
    vui::setPanelTitle(panel, windowTitle());

    auto& state = loaderState();
    const LoaderSettings defaults{std::max(0, vui::currentIndex(panel, ctl::kModelRing)),
                                  vui::intValue(panel, ctl::kDisplaySwitch), 0};
    const auto startup =
        loaderStartup(state, defaults, options.imageCode, options.iniPath, options.container);
    if (startup.iniRead) applyLanguage(startup.settings.langue);
    vui::setValue(panel, ctl::kDisplaySwitch, startup.settings.typeLCD);
    vui::setCurrentIndex(panel, ctl::kModelRing, startup.settings.ringIndex);
    showRingChoice();

    if (startup.error) {
        showError(*startup.error);
        vui::discardPanel(panel);
        ui.panel = 0;
        return {0, kContainerErrorStatus};
    }
    for (int i = 0; i < kVersionCount; ++i)
        vui::setValue(panel, ctl::kVersion0 + i, versionText(state.vers[static_cast<std::size_t>(i)]));
    vui::setValue(panel, ctl::kVersion3Again, versionText(state.vers[3]));

    state.interv = vui::timerInterval(panel, ctl::kTimer);
    vui::displayPanel(panel);
    return {panel, std::nullopt};
}

bool closeLoaderWindow() {
    auto& ui = loaderUi();
    if (!vui::isPanel(ui.panel)) {
        ui = LoaderUi{};
        return false;
    }
    vui::WaitCursor wait;
    const int panel = ui.panel;
    const LoaderSettings settings{vui::currentIndex(panel, ctl::kModelRing),
                                  vui::intValue(panel, ctl::kDisplaySwitch), loaderState().langue};
    ui.generation = 0; // what the session still says is no longer shown
    const bool saved = loaderExit(loaderState(), settings, ui.options.iniPath);
    if (vui::isPanel(ui.popup)) vui::discardPanel(ui.popup);
    vui::discardPanel(panel);
    ui = LoaderUi{};
    return saved;
}

} // namespace vk::loader::ui
