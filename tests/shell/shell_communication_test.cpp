// The whole program headless: the communication dialog opened from the Options commands connects
// to the instrument simulator over loopback TCP, and the status bar shows the connection.
#include "shell_fixture.h"

#include "instrument/instrument_globals.h"
#include "shell/options/communication_dialog.h"
#include "shell/options/gestion_options.h"
#include "shell/options/options_state.h"
#include "sim/instrument_harness.h"

namespace vk::shell::test {
namespace {

using namespace vk::shell::options;

TEST_F(ShellTest, CommunicationDialogConnectsAndTheStatusBarShowsTheAddress) {
    vk::testing::InstrumentSim sim({"--tcp", "--idn", "DRL2672,V1.12,SIM", "--mode", "SCOP"});
    ASSERT_TRUE(sim.ready()) << sim.errors();
    start();
    optionsState().instrumentPort = static_cast<std::uint16_t>(sim.port());

    GestionOptions(0, 29, mainPanel());
    const int dialog = optionsState().communicationPanel;
    ASSERT_GT(dialog, 0);
    ui::setValue(dialog, kComInterface, instrument::kInterfaceEthernet);
    ui::raiseControlEvent(dialog, kComInterface, ui::Event::Commit);
    const int address[] = {127, 0, 0, 1};
    for (int k = 0; k < 4; ++k)
        ui::setValue(dialog, kComAddress + k, address[k]);
    ui::raiseControlEvent(dialog, kComConnect, ui::Event::Commit);

    ASSERT_EQ(instrument::instrumentGlobals().ouverture, 1) << sim.errors();
    const int bar = panelHandle(panel_number::StatusBarPanel);
    EXPECT_EQ(ui::stringValue(bar, status_bar::ConnectionText), "Ethernet : 127.0.0.1");
    EXPECT_EQ(ui::intValue(bar, status_bar::ConnectSwitch), 1);
    EXPECT_TRUE(ui::isVisible(bar, status_bar::ControlButton));
}

} // namespace
} // namespace vk::shell::test
