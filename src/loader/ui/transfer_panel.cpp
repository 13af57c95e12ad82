// Start, the instruction pop-up, Stop, the progress timer and the way out.
#include <atomic>

#include "loader/loader_settings.h"
#include "loader/loader_state.h"
#include "loader/port_discovery.h"
#include "loader/progress_display.h"
#include "loader/ui/loader_window.h"
#include "loader/ui/panel_actions.h"
#include "platform/paths/paths.h"
#include "platform/ui/control_style.h"
#include "platform/ui/ui.h"

namespace vk::loader::ui {

namespace vui = vk::ui;

namespace {

void resetProgressDisplay(int panel) {
    vui::setValue(panel, ctl::kMegabytes, 0.0);
    vui::setLabel(panel, ctl::kMegabytes, std::string(fixed::kMegabytesLabel));
    vui::setValue(panel, ctl::kProgress, 0);
    vui::setLabel(panel, ctl::kProgress, percentLabel(0));
    vui::setValue(panel, ctl::kElapsed, std::string(fixed::kElapsedZero));
    vui::setValue(panel, ctl::kMessages, std::string());
}

std::vector<PortCandidate> portsToListen(const WindowOptions& options) {
    return options.listPorts ? options.listPorts() : listPorts(extraPortsFromEnvironment());
}

// The instruction pop-up: the text and photo of the image, shown modal until OK.
void showInstructions(const StartPlan& plan) {
    auto& ui = loaderUi();
    const int popupPanel = vui::loadPanel(0, ui.options.resourceFile, kInstructionsPanel);
    if (popupPanel < 0) {
        loaderState().session->stop();
        return;
    }
    ui.popup = popupPanel;
    vui::setValue(popupPanel, popup::kText, plan.instructionText);
    vui::setCurrentIndex(popupPanel, popup::kPhoto, plan.instructions.photo);
    if (plan.instructions.photoLeft)
        vui::setControlLeft(popupPanel, popup::kPhoto, *plan.instructions.photoLeft);
    if (plan.instructions.photoTop)
        vui::setControlTop(popupPanel, popup::kPhoto, *plan.instructions.photoTop);
    vui::installPopup(popupPanel);
}

} // namespace

int nextGeneration() {
    static std::atomic<int> last{0};
    return ++last;
}

void showError(TextId message) {
    const int langue = loaderState().langue;
    vui::prompter().message(std::string(text(TextId::Erreur, langue)), std::string(text(message, langue)));
}

void pressStart() {
    auto& ui = loaderUi();
    auto& state = loaderState();
    const int panel = ui.panel;
    vui::WaitCursor wait;
    ui.generation = nextGeneration(); // an earlier session's events are no longer shown
    ui.ticker.reset();
    resetProgressDisplay(panel);

    const auto folder = ui.options.workFolder.empty() ? vk::paths::workFolder() : ui.options.workFolder;
    const auto plan = prepareStart(state, vui::intValue(panel, ctl::kModelRing),
                                   vui::intValue(panel, ctl::kDisplaySwitch), ui.options.container, folder);
    if (plan.error) {
        wait.release();
        showError(*plan.error);
        return;
    }
    vui::prompter().message(std::string(fixed::kUpgradeTitle),
                            std::string(text(plan.linkPrompt, state.langue)));

    auto config = plan.config;
    if (ui.options.adjustSession) ui.options.adjustSession(config);
    state.session = std::make_unique<BootSession>(std::move(config), sessionSink(ui.generation));
    state.session->openPorts(portsToListen(ui.options));
    wait.release();
    showInstructions(plan);
}

void confirmInstructions() {
    auto& ui = loaderUi();
    auto& state = loaderState();
    if (vui::isPanel(ui.popup)) {
        vui::removePopup(ui.popup);
        vui::discardPanel(ui.popup);
    }
    ui.popup = 0;
    if (!state.session) return;

    const int panel = ui.panel;
    const auto result = state.session->confirm();
    if (result == ConfirmResult::NoPort || result == ConfirmResult::Refused) { // the session is over
        if (auto message = confirmMessage(result)) showError(*message);
        return;
    }
    vui::setDimmed(panel, ctl::kStart, true);
    vui::setDimmed(panel, ctl::kStop, false);
    vui::setActiveControl(panel, ctl::kStop);
    if (result != ConfirmResult::Sending) {
        if (auto message = confirmMessage(result)) showError(*message);
        vui::WaitCursor wait;
        state.session->stop();
        return;
    }
    ui.ticker.emplace(state.interv);
    vui::setTimerEnabled(panel, ctl::kTimer, true);
    vui::setTextColour(panel, ctl::kElapsed, kRed);
    vui::setTextBold(panel, ctl::kElapsed, true);
    vui::setLabel(panel, ctl::kMegabytes, sizeLabel(state.session->snapshot().imageSize));
}

void pressStop() {
    auto& state = loaderState();
    if (!state.session || !state.session->portInUse()) return;
    vui::WaitCursor wait;
    state.session->stop();
}

void timerTick() {
    auto& ui = loaderUi();
    auto& state = loaderState();
    if (!ui.ticker || !state.session) return;
    const auto view = ui.ticker->tick(state.session->snapshot().bytesSent);
    vui::setValue(ui.panel, ctl::kElapsed, view.elapsed);
    vui::setValue(ui.panel, ctl::kSpeed, view.kilobytesPerSecond);
    vui::setValue(ui.panel, ctl::kMegabytes, view.megabytes);
}

bool requestExit() {
    const auto& state = loaderState();
    if (state.session && state.session->portInUse()) return false;
    vui::quitUserInterface(0);
    return true;
}

} // namespace vk::loader::ui
