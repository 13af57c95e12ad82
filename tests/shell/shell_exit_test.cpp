// The exit sequence from every way to it, the configuration written before the question, the
// session closed and the working files removed on Yes, and closing viewer windows.
#include "shell_fixture.h"

#include "platform/link/fake_session.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/main_window/shell_callbacks.h"
#include "shell/main_window/sortir.h"
#include "shell/options/options_tab.h"
#include "shell/windows_files/backing_files.h"

#include <sys/stat.h>

namespace vk::shell::test {
namespace {

using ui::Event;
using ui::Prompt;

class ExitTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        start();
        prompts.clear();
    }
    std::vector<std::string> iniLines() const {
        std::vector<std::string> lines;
        std::string text = vk::test::slurp(iniPath());
        std::size_t start = 0;
        for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            lines.push_back(text.substr(start, nl - start));
        return lines;
    }
};

TEST_F(ExitTest, NoKeepsTheProgramRunningWithTheConfigurationAlreadyWritten) {
    state().color[0] = 0x123456;
    prompts.no();
    Sortir(mainPanel(), Event::Close, 0, 0);
    ASSERT_EQ(prompts.asked().size(), 1u);
    const Prompt& q = prompts.asked()[0];
    EXPECT_EQ(q.title, "Quit");
    EXPECT_EQ(q.text, "Are you sure you want to quit VK-DORAN ?\n");
    EXPECT_EQ(q.enterButton, 1) << "Enter answers Yes";
    EXPECT_EQ(q.escapeButton, 2) << "Escape answers No";
    EXPECT_EQ(iniLines().at(2), "1193046") << "the whole file was rewritten before the question";
    EXPECT_TRUE(ui::isPanel(mainPanel()));
    EXPECT_TRUE(state().tIcon);
    EXPECT_EQ(state().nb_panel, 1);

    // Every close request asks again.
    prompts.clear();
    prompts.no();
    state().tIcon->trigger(1);
    prompts.no();
    MainCallBack(0, 0, Event::EndTask);
    prompts.no();
    GestionFichier(0, cmd::FileQuit, nullptr, mainPanel());
    ASSERT_EQ(prompts.asked().size(), 3u);
    for (const Prompt& p : prompts.asked())
        EXPECT_EQ(p.title, "Quit");
    EXPECT_TRUE(ui::isPanel(mainPanel()));
}

TEST_F(ExitTest, WithSavingOffOnlyTheFirstLineAndRecentFilesChange) {
    ui::setValue(state().PanelTab[tab_page::Options], options::kTabSaveSwitch, 0);
    const std::vector<std::string> before = iniLines();
    state().color[0] = 0x123456;
    files::filesState().nom[0] = "__1 /data/new.trc";
    prompts.no();
    Sortir(mainPanel(), Event::Close, 0, 0);
    const std::vector<std::string> after = iniLines();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], "1 0");
    EXPECT_EQ(after[2], before[2]) << "colours changed during the run stay as they were";
    EXPECT_EQ(after[277], "__1 /data/new.trc");
    for (std::size_t k = 1; k < 277; ++k)
        EXPECT_EQ(after[k], before[k]) << k;
}

// A settings file the user made read-only is not replaced: the exit says it could not be written.
TEST_F(ExitTest, AReadOnlySettingsFileIsLeftAsItIsWithMessage0) {
    for (const int saveOnExit : {1, 0}) {
        SCOPED_TRACE(saveOnExit);
        ui::setValue(state().PanelTab[tab_page::Options], options::kTabSaveSwitch, saveOnExit);
        fs::permissions(iniPath(), fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all,
                        fs::perm_options::remove);
        fs::permissions(iniPath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                        fs::perm_options::add);
        const std::string before = vk::test::slurp(iniPath());
        struct stat was {};
        ASSERT_EQ(::stat(iniPath().c_str(), &was), 0);
        state().color[0] = 0x123456;
        files::filesState().nom[0] = "__1 /data/new.trc";
        prompts.clear();
        prompts.no();
        Sortir(mainPanel(), Event::Close, 0, 0);
        ASSERT_EQ(prompts.asked().size(), 2u);
        EXPECT_EQ(prompts.asked()[0].text, "File VKDORAN.INI not found\n");
        EXPECT_EQ(prompts.asked()[1].title, "Quit");
        struct stat now {};
        ASSERT_EQ(::stat(iniPath().c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, was.st_ino);
        EXPECT_EQ(now.st_mode & 07777, 0444u);
        EXPECT_EQ(vk::test::slurp(iniPath()), before);
        fs::permissions(iniPath(), fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST_F(ExitTest, YesClosesTheSessionRemovesTheWorkingFilesAndEndsTheRun) {
    auto device = std::make_shared<link::FakeDevice>(link::InterfaceType::Serial);
    auto& g = instrument::instrumentGlobals();
    g.session = link::makeFakeSession(device, "ASRL5");
    g.ouverture = 1;
    const fs::path work = paths::workFolder();
    vk::test::spit(backingFilePath(0, 0), "trace");
    vk::test::spit(traceClipboardPath(), "clipboard");

    prompts.yes();
    state().tIcon->trigger(1);
    EXPECT_EQ(g.session, nullptr);
    EXPECT_EQ(g.ouverture, 0);
    EXPECT_FALSE(device->sessionOpen());
    EXPECT_FALSE(fs::exists(work)) << "the private working folder goes with everything in it";
    EXPECT_FALSE(ui::isPanel(mainPanel()));
    for (int n : {panel_number::SplashPanel, panel_number::StatusBarPanel, panel_number::ExcelPanel,
                  panel_number::GraphTemplatePanel})
        EXPECT_EQ(panelHandle(n), 0) << n;
    EXPECT_FALSE(ui::isPanel(windowPanel(0)));
    ui::processEvents();
    EXPECT_FALSE(state().tIcon) << "the tray icon goes once its own event is over";
    EXPECT_EQ(ui::runUserInterface(), 0) << "the loop was asked to end";
}

TEST_F(ExitTest, ViewerCloseDeletesOnlyAFileTheProgramCreated) {
    vk::test::ConfigTempDir files;
    const fs::path userFile = files.path() / "shot.tmp.bmp";
    const fs::path transfer = files.path() / "transfer.png";
    vk::test::spit(userFile, "user");
    vk::test::spit(transfer, "ours");
    // Two viewer windows (any top-level panel stands for one): the second shows a transfer file.
    auto viewer = [&] {
        return ui::loadPanel(0, state().directory / kResourceFileName, panel_number::ExcelPanel);
    };
    const int first = viewer();
    const int second = viewer();
    markViewerFileOwned(second, transfer);
    Sortir(first, Event::Close, 0, 0);
    Sortir(second, Event::Close, 0, 0);
    EXPECT_TRUE(fs::exists(userFile)) << "\".tmp\" in the path does not make a file ours";
    EXPECT_FALSE(fs::exists(transfer));
    EXPECT_FALSE(ui::isPanel(first));
    EXPECT_FALSE(ui::isPanel(second));
    EXPECT_TRUE(prompts.asked().empty());

    // A close passed on for one of the shell's own panels closes nothing.
    Sortir(windowPanel(0), Event::Close, 0, 0);
    Sortir(panelHandle(panel_number::ExcelPanel), Event::Close, 0, 0);
    EXPECT_TRUE(ui::isPanel(windowPanel(0)));
    EXPECT_TRUE(ui::isPanel(panelHandle(panel_number::ExcelPanel)));
}

} // namespace
} // namespace vk::shell::test
