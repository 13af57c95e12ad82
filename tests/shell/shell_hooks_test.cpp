// The entries the shell reaches through its hook table: the neutral stand-ins until the part that
// brings the real one installs it, then the installed one, whatever the link order.
#include "shell_fixture.h"

#include "platform/link/fake_session.h"
#include "platform/scoped_override.h"
#include "shell/main_window/sortir.h"
#include "shell/shell_hooks.h"

namespace vk::shell::test {
namespace {

using ui::Event;

TEST(ShellHooks, StandInsDoNothingAndTheTransferAsksTheInstrument) {
    const ShellHooks d = defaultShellHooks();
    // Calling an empty entry would throw, so all four are checked before use.
    ASSERT_TRUE(d.gestionEdition && d.gestionAide && d.darvolinFileTransfer && d.fermetureExcel);
    auto device = std::make_shared<link::FakeDevice>(link::InterfaceType::Tcpip);
    auto session = link::makeFakeSession(device, "TCPIP0::10.0.0.2::23::SOCKET");
    // Puts the defaults in the table for this scope, so the result does not depend on what else
    // was installed there.
    ScopedOverride use(shellHooks(), defaultShellHooks());
    // The file does not exist, so the transfer reports -1, yet it has already written to the
    // device by then; that is how the next check tells it from an entry that does nothing.
    EXPECT_EQ(DarvolinFileTransfer(*session, "/nonexistent/DarvolinIV.jar"), -1);
    EXPECT_FALSE(device->writes().empty()) << "the default is the instrument's own transfer";
    // No expectation follows these three calls: the test passes if they simply return.
    GestionEdition(0, 16, nullptr, 0);
    GestionAide(0, 67, nullptr, 0);
    FermetureExcel();
}

class InstalledHooksTest : public ShellTest {
protected:
    // Installed entries that record what reached them.
    ShellHooks recording() {
        // The entries capture this, so a test installs the table through a local ScopedOverride,
        // which ends before TearDown and before calls is destroyed.
        ShellHooks h = defaultShellHooks();
        h.gestionEdition = [this](int menuBar, int item, void*, int) {
            calls.push_back("edit " + std::to_string(menuBar) + " " + std::to_string(item));
        };
        h.gestionAide = [this](int, int item, void*, int) {
            calls.push_back("help " + std::to_string(item));
        };
        h.darvolinFileTransfer = [this](link::Session&, const fs::path& file) {
            calls.push_back("transfer " + file.filename().string());
            // Differs from the -1 of the default entry on a failed transfer.
            return 0;
        };
        h.fermetureExcel = [this] { calls.push_back("excel"); };
        return h;
    }
    std::vector<std::string> calls;
};

TEST_F(InstalledHooksTest, ShortcutsAndTheExitReachTheInstalledEntries) {
    start();
    ScopedOverride use(shellHooks(), recording());
    // The key is translated to a menu bar and an item: Ctrl+X arrives as bar 0, item 16, and F1 as
    // item 67.
    ui::raisePanelEvent(mainPanel(), Event::KeyPress, ui::key::Ctrl | 'X');
    ui::raisePanelEvent(mainPanel(), Event::KeyPress, ui::key::F1);
    EXPECT_EQ(calls, (std::vector<std::string>{"edit 0 16", "help 67"}));

    calls.clear();
    // Set by hand so that the exit has an Excel session to close; the queued Yes lets the exit go
    // through.
    state().Excel.started = true;
    prompts.yes();
    Sortir(mainPanel(), Event::Close, 0, 0);
    EXPECT_EQ(calls, std::vector<std::string>{"excel"});
}

TEST_F(InstalledHooksTest, OnlyTheInstalledEntryRunsAndItsRemovalRestoresTheStandIn) {
    start();
    {
        ScopedOverride use(shellHooks(), recording());
        ui::raisePanelEvent(mainPanel(), Event::KeyPress, ui::key::Backspace);
    }
    // The same key once more, now with the override gone. One record in calls shows that the
    // second press went elsewhere.
    ui::raisePanelEvent(mainPanel(), Event::KeyPress, ui::key::Backspace);
    EXPECT_EQ(calls, std::vector<std::string>{"edit 0 19"});
}

} // namespace
} // namespace vk::shell::test
