#include "shell/graph_windows/save_dialog.h"
#include "shell/opener/window_glue.h"

#include "files/files_state.h"
#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/shell_texts.h"

#include <fmt/format.h>
#include <string>

namespace vk::shell {

namespace {

namespace fs = std::filesystem;

} // namespace

std::optional<fs::path> chooseSfcTarget() {
    const std::string title = std::string(texts::saveTitle.shown());
    ui::FileRequest request;
    request.mode = ui::FileRequest::Mode::Save;
    request.title = title;
    std::error_code ec;
    request.folder = fs::current_path(ec);
    request.pattern = "*.sfc";
    request.filters = {"*.sfc"};
    request.restrictExtension = true;
    request.confirmOverwrite = false; // asked below, in the program's words
    for (;;) {
        auto chosen = ui::prompter().selectFile(request);
        if (!chosen) return std::nullopt;
        if (!fs::exists(*chosen, ec)) return chosen;
        if (ui::prompter().question(title, std::string(texts::replaceQuestion.shown()),
                                    std::string(texts::noYes.shownSecond()),
                                    std::string(texts::noYes.shownFirst()), false, false))
            return chosen;
    }
}

void TraducSelection(int panel, int kind) {
    ui::setPanelTitle(panel, std::string(texts::saveTitle.shown()));
    ui::setValue(panel, save_traces::Heading, std::string(texts::selectionHeading.shown()));
    for (int t = 0; t < 5; ++t)
        ui::setLabel(panel, save_traces::FirstTrace + t,
                     fmt::format("{} {}", texts::waveform.shown(), t + 1));
    ui::setLabel(panel, save_traces::AllTraces, std::string(texts::allWaveforms.shown()));
    ui::setLabel(panel, save_traces::Format, std::string(texts::formatCaption.shown()));
    const char* native = kind == opener::kRecorderKind ? "*.rec" : "*.trc";
    ui::setItemLabel(panel, save_traces::Format, 0,
                     fmt::format("{} ({})", texts::binaryWord.shown(), native));
    ui::setItemLabel(panel, save_traces::Format, 1, fmt::format("{} (*.txt)", texts::textWord.shown()));
    ui::setItemLabel(panel, save_traces::Format, 2, fmt::format("{} (*.csv)", texts::textWord.shown()));
    ui::setLabel(panel, 3, std::string(texts::quit.shown()));
}

void showSaveTracesPanel(int w) {
    auto& s = shellState();
    int& slot = s.FenPrinc[panel_number::SaveTracesPanel];
    if (slot > 0 && ui::isPanel(slot)) ui::discardPanel(slot);
    slot = ui::loadPanel(panelHandle(panel_number::MainPanel), s.directory / kResourceFileName,
                         panel_number::SaveTracesPanel);
    if (slot <= 0) {
        slot = 0;
        return;
    }
    const int kind = s.Info[static_cast<std::size_t>(w)].kind;
    TraducSelection(slot, kind);
    const auto& traces = files::filesState().waveInfo.window(w);
    for (int t = 0; t < 5; ++t) {
        const bool dim = kind == opener::kRecorderKind || !traces[static_cast<std::size_t>(t)].inUse();
        ui::setDimmed(slot, save_traces::FirstTrace + t, dim);
    }
    if (kind == opener::kRecorderKind) {
        ui::setValue(slot, save_traces::AllTraces, 1);
        ui::setReadOnly(slot, save_traces::AllTraces, true);
    }
    if (kind == opener::kPersistenceKind) ui::setDimmed(slot, save_traces::Format, true);
    ui::setValue(slot, save_traces::Format, s.valText);
    ui::installPopup(slot);
}

} // namespace vk::shell
