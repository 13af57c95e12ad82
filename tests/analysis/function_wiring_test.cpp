// The function dialog reached the way the running program reaches it: a started shell with the
// analysis part installed, the Display tab's Function button over a trace under cursor 1.
#include "analysis/analysis_state.h"
#include "analysis/analysis_install.h"
#include "analysis/ui/analysis_ids.h"
#include "analysis/ui/analysis_texts.h"
#include "files/files_state.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/graph_control.h"
#include "shell/display_ui/display_hooks.h"
#include "shell/shell_fixture.h"
#include "shell/state/program_state.h"

namespace vk::shell::test {
namespace {

// Checks that the analysis part is reachable from a running shell and that its settings follow the
// shell's reset. Each test gets a shell whose analysis part was installed before start(), with the
// prompts recorded so far dropped. One test changes the analysis settings and resets the program.
// The other puts a trace under cursor 1, clicks the Function button, confirms the dialog and looks
// for a second window. The analysis state is shared between tests, so TearDown resets it after the
// shell's own teardown.
class FunctionWiringTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        analysis::installAnalysis();
        start();
        prompts.clear();
    }
    void TearDown() override {
        ShellTest::TearDown();
        analysis::resetAnalysisState();
    }
    // As a member, it is built before SetUp and destroyed after TearDown, so it holds the hooks
    // from before installAnalysis() for the whole test.
    display_ui::ScopedDisplayHooks keepHooks{display_ui::displayHooks()};
};

TEST_F(FunctionWiringTest, TheProgramsOneResetPutsFonctBack) {
    // The check means something only while 3 and 9 differ from the default settings.
    analysis::analysisState().Fonct.fftWindow = 3;
    analysis::analysisState().Fonct.filterOrder = 9;
    resetProgramState();
    EXPECT_EQ(analysis::analysisState().Fonct, analysis::AnalysisSettings{});
}

TEST_F(FunctionWiringTest, TheDisplayTabsFunctionButtonOpensTheDialog) {
    const int panel = windowPanel(0);
    graph::GraphModel* g = ui::graphModel(panel, graph_window::Graph);
    ASSERT_NE(g, nullptr);
    // A reference into the shared file state: the dialog finds the trace there. 1000 points of
    // 1e-6 s make 1 ms, or 10 divisions of 1e-4 s.
    files::Trace& t = files::filesState().waveInfo.at(0, 0);
    t.descriptor.secondsPerDivision = 1e-4;
    t.descriptor.secondsPerPoint = 1e-6;
    t.descriptor.pointCount = 1000;
    t.samples = files::DoubleSamples(1000, 140.0);
    t.descriptor.plotHandle = g->plotY(std::vector<double>(1000, 140.0));
    g->setPlotSnappable(t.descriptor.plotHandle, true);
    ASSERT_TRUE(g->setCursorIndex(1, t.descriptor.plotHandle, 42));

    constexpr int kFunctionButton = 9;
    ui::raiseControlEvent(displayTab(), kFunctionButton, ui::Event::LeftClickUp, 0, 0);
    const int dialog = ui::topPopupPanel();
    ASSERT_GT(dialog, 0);
    EXPECT_EQ(ui::panelNumber(dialog), analysis::ids::FunctionPanel);
    EXPECT_EQ(ui::panelTitle(dialog), "Type of function");
    // OK on the FFT page (the defaults): a dB spectrum window.
    ui::raiseControlEvent(dialog, analysis::ids::function_panel::Ok, ui::Event::Commit, 0, 0);
    // The first window is index 0, so the result is read from index 1.
    EXPECT_EQ(state().nb_panel, 2);
    EXPECT_EQ(state().Info[1].kind, 21);
    EXPECT_EQ(ui::panelTitle(windowPanel(1)), "Graph1 : FFT  Window None");
}

TEST(AnalysisTexts, EveryTableHoldsFiveLanguages) {
    namespace tx = analysis::texts;
    for (const shell::LocalText* t :
         {&tx::fenetre, &tx::decalibr, &tx::tit_bdt, &tx::confir3, &tx::integrale, &tx::PowMoy, &tx::Integrat,
          &tx::functionTitle, &tx::yUnit, &tx::xScale, &tx::functionLabel, &tx::source1, &tx::source2,
          &tx::curve, &tx::serialHeading, &tx::voltage, &tx::current, &tx::integrationTime})
        for (int l = 0; l < shell::kLanguageCount; ++l)
            EXPECT_FALSE(t->in(l).empty());
    // Language-major: the third window name in Italian is entry 4 x 5 + 2.
    EXPECT_EQ(tx::nom_fenetre.entries[4 * 5 + 2], tx::nom_fenetre.item(2, shell::kItalian));
    EXPECT_EQ(tx::nom_fenetre.item(4, shell::kGerman), "Blackman");
}

} // namespace
} // namespace vk::shell::test
