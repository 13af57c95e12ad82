// The display callbacks reached the way the running program reaches them: the graph's cursor
// events, the Display tab's buttons and the zoom shortcut of a started shell.
#include "shell_fixture.h"

#include "platform/graph/graph_model.h"
#include "platform/ui/graph_control.h"
#include "shell/display/readouts.h"

namespace vk::shell::test {
namespace {

namespace d = display;
using ui::Event;

class DisplayWiringTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        start();
        prompts.clear();
    }
};

TEST_F(DisplayWiringTest, CursorEventsTabButtonsAndShortcutsReachTheDisplayCode) {
    const int panel = windowPanel(0);
    graph::GraphModel* g = ui::graphModel(panel, graph_window::Graph);
    ASSERT_NE(g, nullptr);
    files::Trace& t = files::filesState().waveInfo.at(0, 0);
    t.descriptor.secondsPerDivision = 1000; // sample-index axis, raw units
    t.descriptor.plotHandle = g->plotY(std::vector<double>(1000, 140.0));
    g->setPlotSnappable(t.descriptor.plotHandle, true);
    ASSERT_TRUE(g->setCursorIndex(1, t.descriptor.plotHandle, 42));

    // Letting go of cursor 1 commits: the read-outs of cursor 1 follow.
    ui::raiseControlEvent(panel, graph_window::Graph, Event::Commit, 1, 0);
    const auto& W = state().Info[0];
    EXPECT_EQ(ui::stringValue(panel, W.readoutText[d::X]), "X =      42");
    EXPECT_EQ(ui::stringValue(panel, W.readoutText[d::Y]), "Y =     140");

    // The tab's zoom-in button, then Ctrl and minus on the main window.
    ui::raiseControlEvent(displayTab(), 5, Event::LeftClickUp, 0, 0);
    EXPECT_DOUBLE_EQ(W.zoom, 2);
    ui::raisePanelEvent(mainPanel(), Event::KeyPress, ui::key::Ctrl | '-');
    EXPECT_DOUBLE_EQ(W.zoom, 1);
    EXPECT_EQ(ui::stringValue(panel, W.zoomLabel), "X 1");
    EXPECT_TRUE(prompts.asked().empty());
}

} // namespace
} // namespace vk::shell::test
