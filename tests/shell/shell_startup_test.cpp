// Start-up in order, the fatal missing-resource case and the first start's language question.
#include "shell_fixture.h"

#include "platform/graph/graph_model.h"
#include "platform/ui/graph_control.h"
#include "shell/main_window/sortir.h"
#include "shell/options/options_tab.h"
#include "shell/text/language_state.h"

namespace vk::shell::test {
namespace {

using ui::Prompt;

// The order of start-up is observed from inside the connect question: the prompt callback runs
// while start-up still waits for the answer, copies the window count, window title and splash
// state, and the checks read the copies after start-up has returned.
TEST_F(ShellTest, StartUpWaitsOnTheClockAndOpensGraph1BeforeTheConnectQuestion) {
    writeConfig(configText());
    // The three locals start with values that the checks below reject (-1, an empty title, true),
    // so the test also fails if the question never comes up.
    int windowsAtQuestion = -1;
    std::string titleAtQuestion;
    bool splashShownAtQuestion = true;
    prompts.onPrompt = [&](const Prompt& p) {
        if (p.kind != Prompt::Kind::Question) return;
        windowsAtQuestion = shellState().nb_panel;
        titleAtQuestion = ui::panelTitle(windowPanel(0));
        splashShownAtQuestion = ui::topPopupPanel() == panelHandle(panel_number::SplashPanel);
    };
    prompts.no();
    startWithScript();

    // Comparing the whole list fixes the number of waits as well as their length: one of 1000 ms
    // and no second one.
    EXPECT_EQ(fakeClock.sleeps(), std::vector<clock::Duration>{clock::Duration(1000)}) << "the splash second";
    ASSERT_EQ(prompts.asked().size(), 1u);
    const Prompt& q = prompts.asked()[0];
    EXPECT_EQ(q.title, "Communication");
    EXPECT_EQ(q.text, "Do you want communicate with an oscilloscope ?");
    EXPECT_EQ(q.buttons, (std::vector<std::string>{"Yes", "No"}));
    // Buttons count from 1 in the order of the list above, so Enter gives "Yes" and Escape gives
    // "No".
    EXPECT_EQ(q.enterButton, 1);
    EXPECT_EQ(q.escapeButton, 2);
    EXPECT_EQ(windowsAtQuestion, 1);
    EXPECT_EQ(titleAtQuestion, "Graph1");
    EXPECT_FALSE(splashShownAtQuestion) << "the splash is removed before the question";
    EXPECT_FALSE(ui::waitCursorShown());

    // No: one empty window, the first of the run, and nothing else happens.
    EXPECT_TRUE(options.empty());
    EXPECT_EQ(state().nb_panel, 1);
    EXPECT_EQ(state().grafic, 0);
    EXPECT_EQ(state().titre, 2);
    EXPECT_EQ(ui::panelTitle(mainPanel()), "VK-DORAN version 6.3");
    EXPECT_TRUE(ui::isPanelVisible(mainPanel()));
    // The panels kept for the run are in the panel table.
    for (int n : {panel_number::SplashPanel, panel_number::StatusBarPanel, panel_number::ExcelPanel,
                  panel_number::GraphTemplatePanel})
        EXPECT_TRUE(ui::isPanel(panelHandle(n))) << n;
    EXPECT_FALSE(ui::isPanelVisible(panelHandle(panel_number::ExcelPanel)));
    EXPECT_GT(state().menu3, 0);
    ASSERT_TRUE(state().tIcon);
    EXPECT_EQ(state().tIcon->menuItemLabel(1), "Quit");
    for (int k = 0; k < kTabPages; ++k)
        EXPECT_GT(state().PanelTab[static_cast<std::size_t>(k)], 0);
    // The template's trace markers are hidden, and so are those of the copies.
    for (int m = graph_window::FirstMarker; m <= graph_window::LastMarker; ++m)
        EXPECT_FALSE(ui::isVisible(windowPanel(0), m));
}

// Same start as the test above with the other answer. The options list holds command 29 alone, and
// the window count of 1 shows that this answer opens no second window.
TEST_F(ShellTest, YesToTheConnectQuestionRunsOptionsCommand29) {
    writeConfig(configText());
    prompts.yes();
    startWithScript();
    EXPECT_EQ(options, std::vector<int>{29});
    EXPECT_EQ(state().nb_panel, 1);
}

TEST_F(ShellTest, StatusBarStartsDisconnectedAtTheBottomOfTheMainWindow) {
    start();
    const int bar = panelHandle(panel_number::StatusBarPanel);
    const ui::Rect main = ui::panelRect(mainPanel());
    EXPECT_EQ(main.height, 720);
    EXPECT_EQ(main.width, 1000);
    // The bar is 24 high and sits against the lower edge: with a main window height of 720 its top
    // is 696.
    EXPECT_EQ(ui::panelRect(bar).top, main.height - 24);
    EXPECT_EQ(ui::panelRect(bar).width, main.width);
    EXPECT_EQ(ui::stringValue(bar, status_bar::ConnectionText), "RS232");
    EXPECT_FALSE(ui::isVisible(bar, status_bar::ControlButton));
    EXPECT_EQ(ui::activeTabPage(mainPanel(), main_panel::Tabs), tab_page::File);
}

// A stored geometry off the screen or larger than it: the window is placed and sized within the
// available screen; the file keeps its values until the user moves or resizes the window.
config::MainGeometry savedGeometry(const fs::path& ini) {
    // Parses the file on disk rather than reading the program's state, so the checks see what the
    // exit really wrote.
    config::ConfigData d;
    config::parseConfig(vk::test::slurp(ini), d);
    return d.main;
}

TEST_F(ShellTest, MainWindowIsPlacedWithinTheScreenAndTheFileKeepsItsGeometry) {
    // The lambda hides the function of the same name, so the call inside needs the test::
    // qualifier; without it the name would mean the variable being initialised and would not
    // compile.
    const auto savedGeometry = [this] { return test::savedGeometry(iniPath()); };
    // The order is top, left, height, width. The usable area starts at 24 and ends at 24 + 1056 =
    // 1080.
    screen = {24, 0, 1056, 1600};
    struct Case {
        config::MainGeometry stored;
        ui::Rect placed;
    };
    // First row: the size fits, so only the position is pulled in to 24, 0. Second row: the size
    // is cut to 1056 by 1600, which fills the screen, so the stored top of 30 must become 24 (30 +
    // 1056 would end at 1086, past 1080). Third row: 200 + 720 = 920 fits and nothing changes.
    const Case cases[] = {
        {{-3000, -3000, 720, 1000, 0}, {24, 0, 720, 1000}},
        {{30, 10, 99999, 99999, 0}, {24, 0, 1056, 1600}},
        {{200, 100, 720, 1000, 0}, {200, 100, 720, 1000}},
    };
    for (const Case& c : cases) {
        writeConfig(configText([&](config::ConfigData& d) { d.main = c.stored; }));
        prompts.no();
        startWithScript();
        const ui::Rect r = ui::panelRect(mainPanel());
        EXPECT_EQ(r.top, c.placed.top);
        EXPECT_EQ(r.left, c.placed.left);
        EXPECT_EQ(r.height, c.placed.height);
        EXPECT_EQ(r.width, c.placed.width);
        EXPECT_EQ(ui::panelRect(panelHandle(panel_number::StatusBarPanel)).top, c.placed.height - 24);
        // Saved at exit (save on exit is on): the stored values, not the placement.
        prompts.yes();
        Sortir(mainPanel(), ui::Event::Close, 0, 0);
        EXPECT_EQ(savedGeometry(), c.stored);
        // The shell is started once for each case within a single test, so the finished run is
        // closed and the state reset before the next configuration is written.
        shutDownShell();
        resetAll();
    }
    // Moved by the user: the new place is saved.
    writeConfig(configText([&](config::ConfigData& d) { d.main = {-3000, -3000, 720, 1000, 0}; }));
    prompts.no();
    startWithScript();
    // The new rectangle differs from the one start-up chose, and that is what makes the exit write
    // it in place of the stored -3000 values.
    ui::setPanelRect(mainPanel(), {100, 50, 700, 990});
    prompts.yes();
    Sortir(mainPanel(), ui::Event::Close, 0, 0);
    EXPECT_EQ(savedGeometry(), (config::MainGeometry{100, 50, 700, 990, 0}));
}

TEST_F(ShellTest, SettingsOfTheConfigurationReachTheTables) {
    std::string text = configText([](config::ConfigData& d) {
        d.color[5] = 0x102030;
        d.IdRessource = 2;
        d.ressource[2] = "TCPIP0::192.168.0.10::23::SOCKET";
        d.nom[0] = "__1 /data/a.trc";
        d.nom[1] = "__2 /data/b.rec";
        d.TabCol[3] = 0x00FF00;
    });
    // Three characters replace three, so the line break after them and all later lines of the
    // configuration stay where they are.
    text.replace(0, 3, "1 0"); // saving on exit switched off
    writeConfig(text);
    prompts.no();
    startWithScript();
    EXPECT_EQ(state().color[5], 0x102030);
    EXPECT_EQ(instrument::instrumentGlobals().IdRessource, 2);
    EXPECT_EQ(instrument::instrumentGlobals().TabCol[3], 0x00FF00u);
    EXPECT_EQ(files::filesState().nom[1], "__2 /data/b.rec");
    const int fileTab = state().PanelTab[tab_page::File];
    // The count must hold before the label at index 1 is read; items count from 0, so index 1 is
    // the name stored in nom[1].
    ASSERT_EQ(ui::itemCount(fileTab, file_tab::Recent), 2);
    EXPECT_EQ(ui::itemLabel(fileTab, file_tab::Recent, 1), "__2 /data/b.rec");
    EXPECT_EQ(ui::intValue(state().PanelTab[tab_page::Options], options::kTabSaveSwitch), 0);
    // The first window takes the plot background colour.
    graph::GraphModel* g = ui::graphModel(windowPanel(0), graph_window::Graph);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->backgroundColour(), 0x102030u);
}

TEST_F(ShellTest, FirstStartAsksTheLanguageOnceAndTitlesTheMainWindowInIt) {
    // No configuration file: message 0, the defaults, then the language question.
    chosenLanguage = 2;
    prompts.no();
    startWithScript();
    EXPECT_EQ(languageQuestions, 1);
    // Two prompts are the least that the checks on the first and the last entry need: the
    // missing-file message comes first and the connect question last. The language question is
    // counted apart, in languageQuestions.
    ASSERT_GE(prompts.asked().size(), 2u);
    // The title shows -(100 + message number), so message 0 reads -100. It is in English because
    // no language has been chosen at that point.
    EXPECT_EQ(prompts.asked()[0].title, "Error n° -100");
    EXPECT_EQ(prompts.asked()[0].text, "File VKDORAN.INI not found\n");
    EXPECT_EQ(languageState().langue, 2);
    EXPECT_EQ(options, std::vector<int>{44}) << "the language command of German";
    EXPECT_EQ(ui::panelTitle(state().PanelTab[tab_page::File]), "Datei");
    EXPECT_EQ(ui::panelTitle(windowPanel(0)), "Diagramm1");
    EXPECT_EQ(prompts.asked().back().title, "Kommunikation");
    // The shell has not been closed here, so the file can only come from the start itself.
    EXPECT_EQ(vk::test::slurp(iniPath()).substr(0, 4), "1 1\n");
    EXPECT_EQ(state().tIcon->menuItemLabel(1), "Beenden");
}

TEST_F(ShellTest, AfterTheFirstStartTheOptionsTabShowsTheLanguageChosen) {
    // The ring was set from the defaults (English) before the question was asked.
    for (const int chosen : {kSpanish, kFrench, kEnglish}) {
        SCOPED_TRACE(chosen);
        // Calling the fixture's own pair by hand gives each language a fresh shell. The calls stay
        // balanced: the framework's SetUp precedes the first TearDown, and its final TearDown
        // matches the last SetUp.
        TearDown();
        SetUp();
        fs::remove(iniPath()); // a first start each time
        chosenLanguage = chosen;
        prompts.no();
        startWithScript();
        ASSERT_EQ(languageState().langue, chosen);
        const int tab = state().PanelTab[tab_page::Options];
        // Spanish and French carry the proof here; English equals the default and would pass even
        // if the ring were not updated.
        EXPECT_EQ(ui::intValue(tab, options::kTabLanguage), chosen);
        EXPECT_EQ(ui::intValue(tab, options::kTabFlag), chosen);
    }
}

TEST_F(ShellTest, MissingResourceFileShowsTheFatalMessageAndCreatesNothing) {
    vk::test::ConfigTempDir empty;
    paths::setProgramFolder(empty.path());
    // Calls startUp directly to see its return value. No answer is queued, as a message, unlike a
    // question, offers no choice.
    EXPECT_EQ(startUp(), -1);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].kind, Prompt::Kind::Message);
    EXPECT_EQ(prompts.asked()[0].title, "ERROR");
    EXPECT_EQ(prompts.asked()[0].text, "FATAL RUNTIME ERROR\n\nFile VKDORAN.UIR not found !\n");
    for (int handle : state().FenPrinc)
        EXPECT_EQ(handle, 0);
    EXPECT_FALSE(state().tIcon);
    // No recorded sleep means that start-up gave up before the splash second.
    EXPECT_TRUE(fakeClock.sleeps().empty());
}

} // namespace
} // namespace vk::shell::test
