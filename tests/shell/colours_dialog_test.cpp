// The colours dialog on a running main window: changes show at once in every open graph window and
// reach the real-time window's hook; Cancel restores, Default and OK keep, and the settings saved
// next hold the kept colours.
#include "files/fixtures.h"
#include "open_fixture.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/graph_control.h"
#include "shell/colours/colours_dialog.h"
#include "shell/config/config_data.h"
#include "shell/display/display_commands.h"
#include "shell/display_ui/display_hooks.h"
#include "shell/display_ui/display_ui.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/main_window/config_glue.h"
#include "shell/opener/trace_opener.h"

namespace vk::files::test {
namespace {

using shell::graph_window::Graph;
namespace cp = shell::colours_panel;

class ColoursDialog : public OpenerTest {
protected:
    graph::GraphModel* graphOf(int w) { return ui::graphModel(panelOf(w), Graph); }
    int open() {
        shell::GestionAffichage(0, shell::display::command::Colours, nullptr, 0);
        const int panel = ui::topPopupPanel();
        EXPECT_EQ(ui::panelNumber(panel), shell::panel_number::ColoursPanel);
        return panel;
    }
    void choose(int panel, int entry, int colour) {
        ui::setValue(panel, cp::Entry, entry);
        ui::raiseControlEvent(panel, cp::Entry, ui::Event::ValueChanged);
        ui::setValue(panel, cp::Colour, colour);
        ui::raiseControlEvent(panel, cp::Colour, ui::Event::ValueChanged);
    }
    void press(int panel, int control) { ui::raiseControlEvent(panel, control, ui::Event::Commit); }
    graph::Colour plotColour(int w, int slot) {
        return graphOf(w)->plot(st().waveInfo.at(w, slot).descriptor.plotHandle)->style.colour;
    }
};

TEST_F(ColoursDialog, ChangesShowLiveAndCancelRestoresEveryWindow) {
    ASSERT_TRUE(started_);
    std::vector<std::pair<int, int>> live;
    shell::display_ui::DisplayHooks hooks = shell::display_ui::displayHooks();
    hooks.liveColour = [&live](int entry, int colour) { live.emplace_back(entry, colour); };
    shell::display_ui::ScopedDisplayHooks useHooks(hooks);

    for (int k = 0; k < 3; ++k)
        OuvertureFichier(write("a.trc", scpiFile(Header{}, std::vector<std::uint32_t>(2500, 0x80000))), 0);
    shell::CmdFileNew();
    const auto before = sh().color;
    const int panel = open();
    EXPECT_EQ(ui::intValue(panel, cp::Colour), before[0]);

    choose(panel, 2, 0x123456);
    EXPECT_EQ(plotColour(0, 2), 0x123456u);
    EXPECT_EQ(ui::textColour(panelOf(0), shell::graph_window::FirstMarker + 2), 0x123456);
    choose(panel, 5, 0x203040);
    choose(panel, 8, 0x405060);
    for (int w : {0, 1}) {
        EXPECT_EQ(graphOf(w)->backgroundColour(), 0x203040u) << w;
        EXPECT_EQ(graphOf(w)->gridColour(), 0x405060u) << w;
    }
    EXPECT_EQ(live, (std::vector<std::pair<int, int>>{{5, 0x203040}, {8, 0x405060}}));
    EXPECT_EQ(sh().color, before) << "nothing kept before OK";

    press(panel, cp::Cancel);
    EXPECT_EQ(sh().color, before);
    EXPECT_EQ(plotColour(0, 2), static_cast<graph::Colour>(before[2]));
    for (int w : {0, 1})
        EXPECT_EQ(graphOf(w)->backgroundColour(), static_cast<graph::Colour>(before[5])) << w;
    EXPECT_EQ(ui::topPopupPanel(), 0);
}

TEST_F(ColoursDialog, DefaultThenOkKeepsTheDialogsSetForLaterWindowsAndTheSettings) {
    ASSERT_TRUE(started_);
    const int panel = open();
    ui::setValue(panel, cp::Entry, 6);
    press(panel, cp::Default);
    EXPECT_EQ(ui::intValue(panel, cp::Colour), 0xFF0000) << "the selected entry's new colour";
    press(panel, cp::Ok);
    EXPECT_EQ(sh().color, shell::kDialogDefaultColours);
    EXPECT_EQ(sh().color[6], 0xFF0000);
    EXPECT_EQ(sh().color[7], 0xFFFF00);
    EXPECT_EQ(graphOf(0)->backgroundColour(), 0xC0C0C0u);
    shell::CmdFileNew();
    EXPECT_EQ(graphOf(1)->gridColour(), 0x808080u);
    const auto saved = shell::configFromTables();
    EXPECT_EQ(saved.color, shell::kDialogDefaultColours);
}

TEST(ColourDefaults, AFreshConfigurationShowsTheGridOnTheBackground) {
    const auto d = shell::config::defaultConfig("/tmp");
    EXPECT_EQ(d.color[6], 0x00FFFF);
    EXPECT_EQ(d.color[7], 0xFFCC00);
    EXPECT_NE(d.color[8], d.color[5]);
    EXPECT_EQ(d.color[8], shell::kDialogDefaultColours[8]);
}

} // namespace
} // namespace vk::files::test
