// The status bar: connection texts, button visibility, the connect switch and the remote viewer
// that runs only after the user agreed; numbered errors through the program's pop-up.
#include "shell_fixture.h"

#include "platform/link/fake_session.h"

#include "shell/errors/popup_erreur.h"
#include "shell/main_window/status_bar.h"
#include "shell/main_window/status_text.h"
#include <QAbstractButton>

namespace vk::shell::test {
namespace {

using ui::Event;

TEST(StatusText, ConnectionTextByInterface) {
    // The position in the array is the interface number, so id 1 reads "ASRL5" and id 2 the TCPIP
    // entry. Id 4 in the cases below lies past the end of the array and must give an empty text.
    const std::array<std::string, 4> res{"GPIB::1", "ASRL5", "TCPIP0::192.168.0.10::23::SOCKET", "USB"};
    struct Case {
        int id;
        bool connected;
        const char* text;
    };
    const Case cases[] = {
        {0, false, "GPIB"},
        {1, false, "RS232"},
        {2, false, "Ethernet"},
        {3, false, "USB"},
        {0, true, "GPIB"},
        {1, true, "RS232 : COM5"},
        {2, true, "Ethernet : 192.168.0.10"},
        {3, true, "USB"},
        {4, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(connectionText(c.id, res, c.connected), c.text) << c.id << c.connected;
    // Short or odd resource strings give what they hold, never more.
    EXPECT_EQ(connectionText(1, {"", "ASR", "", ""}, true), "RS232 : COM");
    // The address is the part after the first "::", up to the next "::" or the end of the string.
    // Without a separator there is no address, and the result is empty.
    EXPECT_EQ(ethernetAddress("TCPIP0::10.0.0.2"), "10.0.0.2");
    EXPECT_EQ(ethernetAddress("10.0.0.2"), "");
}

// Runs each test on a fully started shell, with the status bar's panel handle at hand and no
// prompts left over from start-up.
class StatusBarTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        start();
        // Start-up has already asked its question; clearing the record lets the tests index their
        // own prompts from 0.
        prompts.clear();
        bar = panelHandle(panel_number::StatusBarPanel);
    }
    // Puts the shell in the connected display state without opening a session: it fills the
    // globals that the bar reads, then has AfficheCom(1) redraw it. The globals must be set first,
    // since the texts and buttons are derived from them. Tests that need a session set g.session
    // themselves.
    void connectedTo(int id, bool pavona) {
        auto& g = instrument::instrumentGlobals();
        g.IdRessource = id;
        g.ressource = {"GPIB::1", "ASRL5", "TCPIP0::192.168.0.10::23::SOCKET", "USB"};
        g.SetUp.pavonaIV = pavona ? 1 : 0;
        AfficheCom(1);
    }
    void press(int control) { ui::raiseControlEvent(bar, control, Event::LeftClickUp, 5, 5); }
    int bar = 0;
};

TEST_F(StatusBarTest, ShowsTheConnectionAndItsButtons) {
    struct Case {
        int id;
        bool pavona;
        const char* text;
        bool viewer;
    };
    // The viewer button needs both conditions. Interface 2 without the pavona flag hides it, and
    // so does the flag with interface 0, 1 or 3; the third row alone has both.
    const Case cases[] = {
        {1, true, "RS232 : COM5", false},
        {2, false, "Ethernet : 192.168.0.10", false},
        {2, true, "Ethernet : 192.168.0.10", true},
        {0, true, "GPIB", false},
        {3, true, "USB", false},
    };
    for (const Case& c : cases) {
        connectedTo(c.id, c.pavona);
        EXPECT_EQ(ui::stringValue(bar, status_bar::ConnectionText), c.text);
        EXPECT_EQ(ui::intValue(bar, status_bar::ConnectSwitch), 1);
        EXPECT_EQ(ui::intValue(bar, status_bar::Interface), c.id);
        EXPECT_TRUE(ui::isVisible(bar, status_bar::ControlButton));
        EXPECT_EQ(ui::isVisible(bar, status_bar::RemoteViewer), c.viewer) << c.text;
    }
    // The interface is still 3 from the last row, which is why the text stays "USB" after
    // disconnecting.
    AfficheCom(0);
    EXPECT_EQ(ui::stringValue(bar, status_bar::ConnectionText), "USB");
    EXPECT_EQ(ui::intValue(bar, status_bar::ConnectSwitch), 0);
    EXPECT_FALSE(ui::isVisible(bar, status_bar::ControlButton));
    EXPECT_FALSE(ui::isVisible(bar, status_bar::RemoteViewer));
}

TEST_F(StatusBarTest, ConnectSwitchClosesAnOpenSessionAndControlButtonRunsOptions33) {
    auto device = std::make_shared<link::FakeDevice>(link::InterfaceType::Serial);
    auto& g = instrument::instrumentGlobals();
    g.session = link::makeFakeSession(device, "ASRL5");
    // The open flag is set together with the session, so the switch finds the state of a real
    // connection and takes the closing path.
    g.ouverture = 1;
    connectedTo(1, false);
    press(status_bar::ConnectSwitch);
    EXPECT_EQ(g.session, nullptr);
    EXPECT_EQ(ui::intValue(bar, status_bar::ConnectSwitch), 0);
    EXPECT_EQ(ui::stringValue(bar, status_bar::ConnectionText), "RS232");

    press(status_bar::ControlButton);
    // The list holds 33 alone, so the earlier press on the connect switch ran no options command.
    EXPECT_EQ(options, std::vector<int>{33});
}

// The user's click on the connect switch: the program sets the switch on the release, before the
// button would flip itself; the switch then shows the session as it is.
TEST_F(StatusBarTest, ConnectSwitchShowsTheSessionAfterAClick) {
    auto* button = qobject_cast<QAbstractButton*>(ui::controlWidget(bar, status_bar::ConnectSwitch));
    ASSERT_NE(button, nullptr);
    // Sends a real press and release through the widget, so Qt's own button handling takes part;
    // raising the control event directly, as press() does, would bypass it. The release passes
    // NoButton as the held buttons because Qt leaves the button just released out of that set.
    const auto click = [&] {
        const QPointF at = QRectF(button->rect()).center();
        const QPointF global = button->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(button, &release);
    };
    auto& g = instrument::instrumentGlobals();
    // Disconnect.
    auto device = std::make_shared<link::FakeDevice>(link::InterfaceType::Serial);
    g.session = link::makeFakeSession(device, "ASRL5");
    g.ouverture = 1;
    connectedTo(1, false);
    // Checks the starting label first; otherwise the "Connect" expected after the click could have
    // been there all along.
    ASSERT_EQ(button->text().toStdString(), "Disconnect");
    click();
    EXPECT_EQ(g.session, nullptr);
    EXPECT_EQ(ui::intValue(bar, status_bar::ConnectSwitch), 0);
    EXPECT_EQ(button->text().toStdString(), "Connect");

    // A failed connect (a resource that names no port) leaves it saying Connect.
    g.IdRessource = 1;
    g.ressource[1] = "ASRL0";
    click();
    EXPECT_EQ(g.ouverture, 0);
    EXPECT_EQ(ui::intValue(bar, status_bar::ConnectSwitch), 0);
    EXPECT_EQ(button->text().toStdString(), "Connect");
    EXPECT_FALSE(prompts.asked().empty()) << "the failure was said";
}

TEST_F(StatusBarTest, RemoteViewerRunsOnlyAfterYesWithAnArgumentVector) {
    connectedTo(2, true);
    // A value of 0 makes the press skip the fetch, which could not succeed here because no session
    // is open.
    state().First_Darvolin = 0; // the archive was fetched earlier in the run
    prompts.no();
    press(status_bar::RemoteViewer);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, ui::Prompt::Kind::Question);
    EXPECT_NE(prompts.asked()[0].text.find("192.168.0.10"), std::string::npos) << "names the instrument";
    EXPECT_EQ(prompts.asked()[0].enterButton, 2) << "Enter does not run it";
    EXPECT_TRUE(launches.empty());

    prompts.yes();
    press(status_bar::RemoteViewer);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, "java");
    // The archive lives in the private work folder, which the file server never writes to.
    const fs::path archive = paths::workFolder() / "DarvolinIV.jar";
    // The archive path and the address are separate entries, so a space in the path cannot split
    // it into two arguments.
    EXPECT_EQ(launches[0].args, (std::vector<std::string>{"-jar", archive.string(), "192.168.0.10"}));
    EXPECT_TRUE(fs::path(launches[0].args[1]).is_absolute());
    EXPECT_EQ(state().Darvolin, 4242);

    // While it runs, pressing again does nothing, without asking.
    viewerRunning = true;
    prompts.clear();
    press(status_bar::RemoteViewer);
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_EQ(launches.size(), 1u);
}

TEST_F(StatusBarTest, RemoteViewerFailuresShowMessage34) {
    connectedTo(2, true);
    // No archive could be fetched (no session): message 34 and nothing runs; the fetch is tried again.
    prompts.yes();
    press(status_bar::RemoteViewer);
    // Two prompts are expected for one press: the question answered with Yes, then the error
    // message.
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[1].title, "Error n° -134");
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(state().First_Darvolin, 1);

    // With the fetch marked as done, the failure now comes from the launch itself. Both causes end
    // in the same message, but this one also leaves -1 in Darvolin.
    state().First_Darvolin = 0;
    launchSucceeds = false;
    prompts.clear();
    prompts.yes();
    press(status_bar::RemoteViewer);
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[1].text,
              "Darvolin cannot be launched. Check if JAVA is correctly installed on the computer.\n");
    EXPECT_EQ(state().Darvolin, -1);
}

TEST_F(StatusBarTest, UnknownDriverStatusClosesTheSessionBeforeItsMessage) {
    auto device = std::make_shared<link::FakeDevice>(link::InterfaceType::Serial);
    auto& g = instrument::instrumentGlobals();
    g.session = link::makeFakeSession(device, "ASRL5");
    g.ouverture = 1;
    bool openAtMessage = true;
    // Samples the session while the message is on screen, since a check after the call could not
    // tell which came first. The flag starts as true, so a message that never appears fails the
    // test too.
    prompts.onPrompt = [&](const ui::Prompt&) { openAtMessage = g.session != nullptr; };
    PopupErreur(-1);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].title, "Error n° -120");
    EXPECT_FALSE(openAtMessage);
    EXPECT_FALSE(ui::waitCursorShown());

    // A mapped status keeps the session.
    g.session = link::makeFakeSession(device, "ASRL5");
    // The hex constant is larger than a signed int can hold; the cast turns it into the negative
    // value with the same bits. The prompts are not cleared in between, so this message is at
    // index 1.
    PopupErreur(static_cast<int>(0xBFFC090Du));
    EXPECT_EQ(prompts.asked()[1].text, "No file found\n");
    EXPECT_NE(g.session, nullptr);
}

} // namespace
} // namespace vk::shell::test
