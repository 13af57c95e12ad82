// Every panel of the program's resource file at the default font, in each of the five languages:
// the widgets of visible labels and controls do not overlap, stay inside their panel (and inside
// any frame they start in), and show their whole text. The scales strip of a graph window is
// checked with its widest legend lines.
#include "shell_fixture.h"
#include "support/layout_problems.h"

#include <set>

#include "platform/graph/graph_model.h"
#include "platform/ui/core.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/uir_format.h"
#include "shell/colours/colours_dialog.h"
#include "shell/display_ui/display_ui.h"
#include "shell/edit/inserted_text.h"
#include "shell/graph_windows/save_dialog.h"
#include "shell/main_window/status_bar.h"
#include "shell/options/communication_dialog.h"
#include "shell/options/options_state.h"
#include "shell/translate/traduc_dialogs.h"

namespace vk::shell::test {
namespace {

using vk::testing::joined;
using vk::testing::layoutProblems;

class PanelLayoutTest : public ShellTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        writeConfig(configText([](config::ConfigData& d) { d.langue = GetParam(); }));
        prompts.no();
        startWithScript();
        prompts.clear();
    }
    std::string language() const { return "language " + std::to_string(GetParam()); }
    void check(int panel, const std::string& name) {
        ui::processEvents();
        const auto found = layoutProblems(ui::panelWidget(panel), name + " (" + language() + ")");
        problems.insert(problems.end(), found.begin(), found.end());
        checked.insert(ui::panelNumber(panel));
    }
    std::vector<std::string> problems;
    std::set<int> checked;
};

TEST_P(PanelLayoutTest, MainWindowAndStatusBar) {
    static const char* pages[] = {"File tab", "Edit tab", "Options tab", "Display tab", "Help tab"};
    for (int k = 0; k < kTabPages; ++k) {
        ui::setActiveTabPage(mainPanel(), main_panel::Tabs, k);
        check(state().PanelTab[static_cast<std::size_t>(k)], pages[k]);
    }
    const int bar = panelHandle(panel_number::StatusBarPanel);
    check(bar, "status bar, disconnected");
    auto& g = instrument::instrumentGlobals();
    g.IdRessource = 2;
    g.ressource[2] = "TCPIP0::192.168.100.200::23::SOCKET";
    g.SetUp.pavonaIV = 1;
    AfficheCom(1);
    check(bar, "status bar, connected");
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_P(PanelLayoutTest, EveryDialog) {
    // The communication dialog for each interface.
    options::CmdOptionsCommunication();
    const int comm = options::optionsState().communicationPanel;
    ASSERT_GT(comm, 0);
    for (int i = 0; i < 4; ++i) {
        ui::setValue(comm, 5, i);
        options::Communication(comm, 5, ui::Event::Commit, 0, 0);
        check(comm, "communication dialog, interface " + std::to_string(i));
    }
    options::Communication(comm, 4, ui::Event::Commit, 0, 0);

    const fs::path uir = state().directory / kResourceFileName;
    const int save = ui::loadPanel(0, uir, panel_number::SaveTracesPanel);
    ASSERT_GT(save, 0);
    TraducSelection(save, 0);
    check(save, "trace selection");
    ui::discardPanel(save);

    // Dialogs retitled when they open.
    const std::pair<int, void (*)(int)> retitled[] = {
        {panel_number::ColoursPanel, TraducCouleur},
        {panel_number::InsertTextPanel, edit::TraducInserertexte},
        {panel_number::TraceNumberPanel, TraducNumFichier}};
    for (const auto& [number, traduc] : retitled) {
        const int p = ui::loadPanel(0, uir, number);
        ASSERT_GT(p, 0) << number;
        traduc(p);
        ui::displayPanel(p);
        check(p, ui::panelTitle(p));
        ui::discardPanel(p);
    }

    // Every other panel as the resource file gives it.
    const auto resource = ui::loadResource(uir);
    ASSERT_TRUE(resource.file) << resource.error;
    for (const auto& [number, def] : resource.file->panels) {
        if (checked.count(number) || number == panel_number::MainPanel ||
            number == panel_number::StatusBarPanel)
            continue;
        const int p = ui::loadPanel(0, uir, number);
        ASSERT_GT(p, 0) << def->name;
        ui::displayPanel(p);
        check(p, def->name);
        ui::discardPanel(p);
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_P(PanelLayoutTest, ScalesStripWithItsWidestLines) {
    const int w = 0;
    const int panel = windowPanel(w);
    graph::GraphModel* g = ui::graphModel(panel, graph_window::Graph);
    ASSERT_NE(g, nullptr);
    auto& traces = files::filesState().waveInfo.window(w);
    const std::vector<double> samples{0, 10, -10};
    struct Line {
        double unitsPerDivision;
        double secondsPerDivision;
        int kindFlag;
        int coupling;
        int bandwidth;
    };
    // "1: 1.0 V=        1.000000 ms" and its wider neighbours.
    const Line lines[] = {{1.0, 0.001, files::kind_flag::Doubles, 1, 0},
                          {0.5, 0.0005, files::kind_flag::Doubles, 0, 3},
                          {500, 3725, files::kind_flag::Doubles, 2, 0},
                          {0.002, 0.0000005, files::kind_flag::Uncalibrated, 0, 0},
                          {2000, 199999, files::kind_flag::Doubles, 1, 2}};
    for (std::size_t k = 0; k < std::size(lines); ++k) {
        auto& d = traces[k].descriptor;
        d.unitsPerDivision = lines[k].unitsPerDivision;
        d.secondsPerDivision = lines[k].secondsPerDivision;
        d.kindFlag = lines[k].kindFlag;
        d.coupling = lines[k].coupling;
        d.bandwidthLimit = lines[k].bandwidth;
        d.unit = "V";
        d.pointCount = 3;
        d.plotHandle = g->plotY(graph::SampleArray(std::span<const double>(samples)), graph::TraceStyle{});
    }
    AfficheLegende();
    AfficheDelta();
    check(panel, "graph window with its scales strip");
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

INSTANTIATE_TEST_SUITE_P(FiveLanguages, PanelLayoutTest, ::testing::Values(0, 1, 2, 3, 4));

} // namespace
} // namespace vk::shell::test
