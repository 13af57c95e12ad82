// What the boot session reports, shown on the main panel. The session's threads only post the
// events; everything here runs on the UI thread.
#include "loader/loader_state.h"
#include "loader/progress_display.h"
#include "loader/ui/loader_window.h"
#include "loader/ui/panel_actions.h"
#include "platform/ui/control_style.h"
#include "platform/ui/ui.h"

namespace vk::loader::ui {

namespace vui = vk::ui;

namespace {

using Kind = LoaderEvent::Kind;

void showPhase(int panel, const LoaderEvent& e) {
    switch (static_cast<FlashState>(e.value)) {
    case FlashState::Erasing:
        vui::setValue(panel, ctl::kErasingLight, 1);
        vui::setBarColour(panel, ctl::kProgress, kRed);
        vui::setDimmed(panel, ctl::kStop, true);
        break;
    case FlashState::Programming:
        vui::setValue(panel, ctl::kErasingLight, 0);
        vui::setValue(panel, ctl::kProgrammingLight, 1);
        break;
    case FlashState::Finished:
        // A transfer that ends while erasing leaves no light on either.
        vui::setValue(panel, ctl::kErasingLight, 0);
        vui::setValue(panel, ctl::kProgrammingLight, 0);
        break;
    case FlashState::Sending:
        break;
    }
    if (!e.text.empty()) vui::appendText(panel, ctl::kMessages, e.text);
}

void showFinished(int panel, const LoaderEvent& e) {
    auto& ui = loaderUi();
    vui::setTimerEnabled(panel, ctl::kTimer, false);
    vui::setTextColour(panel, ctl::kElapsed, kBlack);
    vui::setTextBold(panel, ctl::kElapsed, false);
    vui::setDimmed(panel, ctl::kStart, false);
    vui::setActiveControl(panel, ctl::kStart);
    if (e.outcome != Outcome::NotStarted && e.outcome != Outcome::Refused && loaderState().session)
        vui::setValue(panel, ctl::kMegabytes,
                      static_cast<double>(loaderState().session->snapshot().bytesSent) / 1048576.0);
    if (e.outcome == Outcome::Success) {
        vui::setValue(panel, ctl::kProgress, 100);
        vui::setLabel(panel, ctl::kProgress, percentLabel(100));
        vui::setBarColour(panel, ctl::kProgress, kGreen);
    }
    ui.ticker.reset();
}

void showEvent(int generation, const LoaderEvent& e) {
    auto& ui = loaderUi();
    if (generation != ui.generation || !vui::isPanel(ui.panel)) return;
    const int panel = ui.panel;
    const int langue = loaderState().langue;
    switch (e.kind) {
    case Kind::BootOn:
        vui::setValue(panel, ctl::kBootLight, 1);
        vui::setLabel(panel, ctl::kBootLight, e.text);
        break;
    case Kind::BootOff:
        vui::setValue(panel, ctl::kBootLight, 0);
        vui::setLabel(panel, ctl::kBootLight, e.text);
        break;
    case Kind::ModelError:
        vui::prompter().message(std::string(text(TextId::Erreur, langue)), e.display(langue));
        break;
    case Kind::Message:
        vui::appendText(panel, ctl::kMessages, e.display(langue));
        break;
    case Kind::Phase:
        showPhase(panel, e);
        break;
    case Kind::Progress:
        vui::setValue(panel, ctl::kProgress, e.value);
        vui::setLabel(panel, ctl::kProgress, percentLabel(e.value));
        break;
    case Kind::Finished:
        showFinished(panel, e);
        break;
    }
    if (ui.options.eventShown) ui.options.eventShown(e);
}

} // namespace

EventSink sessionSink(int generation) {
    return
        [generation](const LoaderEvent& e) { vui::postToUi([generation, e] { showEvent(generation, e); }); };
}

} // namespace vk::loader::ui
