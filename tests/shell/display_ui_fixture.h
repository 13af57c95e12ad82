#pragma once
// Graph windows on the offscreen platform for the display glue tests: the main window and the
// graph template from the resource file, the shell's and the display's callbacks, a scripted
// prompter, a recording error pop-up, and helpers that put synthetic traces into a window.
#include "files/files_state.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"
#include "platform/ui/scripted_prompter.h"
#include "shell/display/display_state.h"
#include "shell/display_ui/display_ui.h"
#include "shell/errors/popup_erreur.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/main_window/shell_callbacks.h"
#include "shell/options/options_state.h"
#include "shell/state/program_state.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/language_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vk::testing {

class DisplayUiTest : public ::testing::Test {
protected:
    // Trace colours 1 to 5, background, cursors 2 and 3, grid, cursor 1.
    static constexpr std::array<int, 10> kColours{0xFFFF00, 0x00FF00, 0xFF0000, 0x0000FF, 0xFF00FF,
                                                  0x000000, 0x00FFFF, 0xFF8000, 0x808080, 0xFFFFFF};

    DisplayUiTest() : usePrompter_(prompter_) {
        resetAll();
        shell::installShellCallbacks();
        shell::errorPopupState().hooks.showMessage = [this](const std::string& title, const std::string&) {
            errors_.push_back(title);
            return 1;
        };
        auto& s = shell::shellState();
        s.color = kColours;
        const std::string uir = std::string(VKDORAN_SOURCE_DIR) + "/resources/vkdoran.uir";
        main_ = ui::loadPanel(0, uir, shell::panel_number::MainPanel);
        s.FenPrinc[shell::panel_number::MainPanel] = main_;
        s.CouleurFond = ui::panelBackground(main_);
        for (int k = 0; k < shell::kTabPages; ++k)
            s.PanelTab[static_cast<std::size_t>(k)] = ui::tabPagePanel(main_, shell::main_panel::Tabs, k);
        ui::displayPanel(main_);
        const int graphTemplate = ui::loadPanel(main_, uir, shell::panel_number::GraphTemplatePanel);
        s.FenPrinc[shell::panel_number::GraphTemplatePanel] = graphTemplate;
        graph::GraphModel* g = ui::graphModel(graphTemplate, shell::graph_window::Graph);
        g->setAxisRange(graph::AxisId::X, 0, 1000);
        g->setAxisRange(graph::AxisId::Y, -100, 100);
        g->setCursorCount(1);
        g->setCursorMode(1, graph::CursorMode::SnapToPoint);
    }

    ~DisplayUiTest() override {
        ui::discardAllPanels();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetAll();
    }

    static void resetAll() { shell::resetProgramState(); }

    // A new graph window through File New; its index.
    int newWindow() {
        shell::CmdFileNew();
        return shell::shellState().grafic;
    }

    shell::GraphWindow& info(int w) { return shell::shellState().Info[static_cast<std::size_t>(w)]; }
    int panel(int w) { return info(w).panel; }
    graph::GraphModel& graphOf(int w) { return *ui::graphModel(panel(w), shell::graph_window::Graph); }
    files::Trace& trace(int w, int slot) { return files::filesState().waveInfo.at(w, slot); }
    int scrollBar() const { return shell::shellState().GRAPH_SCROLL; }

    // A trace of `samples` (raw units) in slot `slot` of window w, plotted against the sample
    // index; the slot's plot handle is set. Its legend line is not made (AfficheLegende does it).
    int addTrace(int w, int slot, files::TraceDescriptor d, const std::vector<double>& samples) {
        d.pointCount = static_cast<std::int32_t>(samples.size());
        graph::TraceStyle style;
        style.colour = static_cast<graph::Colour>(kColours[static_cast<std::size_t>(slot)]);
        const int handle = graphOf(w).plotY(samples, style);
        graphOf(w).setPlotSnappable(handle, true);
        d.plotHandle = handle;
        trace(w, slot).descriptor = d;
        trace(w, slot).samples = files::DoubleSamples(samples);
        return handle;
    }

    static files::TraceDescriptor volts(double gain, double secondsPerPoint) {
        files::TraceDescriptor d;
        d.position = 125;
        d.gain = gain;
        d.unitsPerDivision = gain * 25;
        d.secondsPerPoint = secondsPerPoint;
        d.secondsPerDivision = secondsPerPoint * 100;
        d.unit = "V";
        return d;
    }

    void display(int id) { shell::GestionAffichage(0, id, nullptr, main_); }
    std::string text(int w, int control) { return ui::stringValue(panel(w), control); }
    std::string readout(int w, int r) { return text(w, info(w).readoutText[static_cast<std::size_t>(r)]); }

    ui::ScriptedPrompter prompter_;
    ui::ScopedPrompter usePrompter_;
    std::vector<std::string> errors_;
    int main_ = 0;
};

} // namespace vk::testing
