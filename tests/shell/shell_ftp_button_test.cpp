// The whole program headless: the Options tab's FTP-server button starts the file server (Options
// command 34), its label follows the language, and connecting or disconnecting leaves it enabled.
#include "shell_fixture.h"

#include "instrument/ftp/ftp_service.h"
#include "instrument/ftp/ftp_settings.h"
#include "shell/main_window/status_bar.h"
#include "shell/options/ftp_server_glue.h"
#include "shell/options/gestion_options.h"
#include "shell/options/options_state.h"
#include "shell/options/options_tab.h"

#include <fstream>

namespace vk::shell::test {
namespace {

using namespace vk::shell::options;

class FtpButtonTest : public ShellTest {
protected:
    void TearDown() override {
        // The file server is taken down before the base class shuts the shell down and resets the
        // program state.
        unregisterFtpServer();
        ShellTest::TearDown();
    }
    int optionsTab() const { return state().PanelTab[tab_page::Options]; }
};

TEST_F(FtpButtonTest, PressingTheButtonStartsTheFileServerOnTheChosenFolder) {
    start();
    // Written before the click, since the click is what starts the server.
    std::ofstream(instrument::ftp::ftpSettingsPath()) << "port=0\n"; // any free port
    const fs::path served = home.path() / "served";
    fs::create_directory(served);
    // Drops what start() left in the prompter, so the count of one below covers the folder
    // question alone.
    prompts.clear();
    prompts.folder(served);

    // The pointer move must highlight the button first; otherwise the last check, that the click
    // removed the highlight, would prove nothing.
    ui::raiseControlEvent(optionsTab(), kTabFtpServer, ui::Event::MousePointerMove, 20, 300);
    EXPECT_EQ(ui::backgroundColour(optionsTab(), kTabFtpServer), kTabHighlight);
    ui::raiseControlEvent(optionsTab(), kTabFtpServer, ui::Event::LeftClickUp, 20, 300);

    ASSERT_EQ(prompts.asked().size(), 1u); // the folder to serve
    EXPECT_EQ(optionsState().dirFTPServer, served);
    // Zero goes together with a running server here, so it must not be read as "stopped".
    EXPECT_EQ(optionsState().fTCPServer, 0);
    EXPECT_TRUE(instrument::ftp::fileServer().running());
    EXPECT_NE(ui::backgroundColour(optionsTab(), kTabFtpServer), kTabHighlight);
}

TEST_F(FtpButtonTest, TheLabelFollowsTheLanguageAndTheButtonIsNeverDimmed) {
    start();
    const char* labels[] = {"Serveur FTP", "FTP server", "FTP-Server", "Servidor FTP", "Server FTP"};
    // The language number indexes labels and is also the offset of its menu item from
    // kItemFirstLanguage, so both must keep the same order.
    for (int langue = 0; langue < 5; ++langue) {
        GestionOptions(0, kItemFirstLanguage + langue, mainPanel());
        EXPECT_EQ(ui::stringValue(optionsTab(), kTabFtpServerLabel), labels[langue]);
        // Centred under its picture, like the other buttons' labels.
        const auto button = ui::controlRect(optionsTab(), kTabFtpServer);
        const auto label = ui::controlRect(optionsTab(), kTabFtpServerLabel);
        // Halving whole widths drops half a pixel: left 10 and width 81 give 50 instead of 50.5.
        // Hence the tolerance of one.
        EXPECT_LE(std::abs((label.left + label.width / 2) - (button.left + button.width / 2)), 1) << langue;
    }
    EXPECT_FALSE(ui::isDimmed(optionsTab(), kTabFtpServer));
    // Checked before, during and after the connected display, since AfficheCom runs for both
    // changes.
    AfficheCom(1);
    EXPECT_FALSE(ui::isDimmed(optionsTab(), kTabFtpServer));
    AfficheCom(0);
    EXPECT_FALSE(ui::isDimmed(optionsTab(), kTabFtpServer));
}

} // namespace
} // namespace vk::shell::test
