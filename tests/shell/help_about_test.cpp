// The Help commands: the manual of each language through the desktop's viewer, the download page,
// the About panel with the program file's date, and its links.
#include "shell_fixture.h"

#include <QKeyEvent>
#include <QWidget>

#include "shell/help/about_date.h"
#include "shell/shell_hooks.h"
#include "shell/text/web_pages.h"

namespace vk::shell::test {
namespace {

TEST(AboutDate, EnglishNamesTheMonthOtherLanguagesNumberIt) {
    struct Case {
        int langue, day, month, year;
        const char* text;
    };
    const Case cases[] = {
        {kEnglish, 5, 3, 2021, "05 Mar 2021"}, {kFrench, 5, 3, 2021, "05-03-2021"},
        {kGerman, 31, 12, 1999, "31-12-1999"}, {kEnglish, 1, 12, 2026, "01 Dec 2026"},
        {kEnglish, 1, 13, 2026, "01-13-2026"}, {kEnglish, 1, 0, 2026, "01-00-2026"},
        {9, 1, 1, 2026, "01 Jan 2026"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(help::aboutDateText(c.langue, c.day, c.month, c.year), c.text) << c.text;
}

class HelpTest : public ShellTest {};

TEST_F(HelpTest, EachLanguageOpensItsOwnManualWhichTheBuildMade) {
    start();
    const char* codes[] = {"fr", "en", "de", "es", "it"};
    for (int l = 0; l < kLanguageCount; ++l) {
        languageState().langue = l;
        GestionAide(0, cmd::HelpManual, nullptr, mainPanel());
        ASSERT_EQ(documents.size(), static_cast<std::size_t>(l + 1));
        const fs::path& manual = documents.back();
        EXPECT_EQ(manual.filename().string(), std::string("VK-DORAN_") + codes[l] + ".pdf");
        EXPECT_EQ(manual.parent_path(), fs::path(VKDORAN_BINARY_DIR) / "help");
        EXPECT_TRUE(fs::is_regular_file(manual)) << manual;
    }
    GestionAide(0, 68, nullptr, mainPanel()); // no command
    EXPECT_EQ(documents.size(), 5u);
    EXPECT_TRUE(pages.empty());
}

TEST_F(HelpTest, HelpTabButtonsRunTheirCommands) {
    start();
    languageState().langue = kGerman;
    const int tab = state().PanelTab[tab_page::Help];
    ui::raiseControlEvent(tab, help_tab::Manual, ui::Event::MousePointerMove);
    EXPECT_EQ(ui::backgroundColour(tab, help_tab::Manual), 0xFFCC00);
    ui::raiseControlEvent(tab, help_tab::Manual, ui::Event::LeftClickUp);
    EXPECT_EQ(ui::backgroundColour(tab, help_tab::Manual), ui::kTransparent);
    ui::raiseControlEvent(tab, help_tab::WebPage, ui::Event::LeftClickUp);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].filename(), "VK-DORAN_de.pdf");
    EXPECT_EQ(pages, std::vector<std::string>{web_pages::downloadPage(kGerman)});
    EXPECT_NE(pages[0].find("/de/"), std::string::npos);
}

TEST_F(HelpTest, AboutShowsTheProgramDateAndItsLinksOpenThePages) {
    start();
    languageState().langue = kFrench;
    GestionAide(0, cmd::HelpAbout, nullptr, mainPanel());
    const int about = ui::topPopupPanel();
    ASSERT_EQ(about, panelHandle(panel_number::SplashPanel));
    EXPECT_TRUE(ui::isVisible(about, splash::BuildDate));
    EXPECT_FALSE(ui::isVisible(about, splash::StartingText));
    const auto date = help::fileDate(fs::path(VKDORAN_BINARY_DIR) / "vkdoran");
    ASSERT_TRUE(date) << "the program is built beside the tests";
    EXPECT_EQ(ui::stringValue(about, splash::BuildDate),
              help::aboutDateText(kFrench, date->day, date->month, date->year));

    const auto before = fakeClock.now();
    ui::raiseControlEvent(about, splash::SupportLink, ui::Event::LeftClick);
    EXPECT_EQ(ui::textColour(about, splash::SupportLink), 0x800080);
    EXPECT_EQ(pages, std::vector<std::string>{web_pages::supportPage(kFrench)});
    EXPECT_EQ(fakeClock.now(), before) << "no pause after a link";
    ui::raiseControlEvent(about, splash::CloseButton, ui::Event::Commit);
    EXPECT_EQ(ui::topPopupPanel(), 0);

    // The link stays visited the next time.
    GestionAide(0, cmd::HelpAbout, nullptr, mainPanel());
    EXPECT_EQ(ui::textColour(about, splash::SupportLink), 0x800080);
}

TEST_F(HelpTest, EscapeClosesTheAboutPanel) {
    start();
    // The key as the toolkit delivers it: to the close button, then to the panel itself.
    const auto escape = [](QWidget* w) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    const int about = panelHandle(panel_number::SplashPanel);
    for (QWidget* w : {ui::controlWidget(about, splash::CloseButton), ui::panelWidget(about)}) {
        GestionAide(0, cmd::HelpAbout, nullptr, mainPanel());
        ASSERT_EQ(ui::topPopupPanel(), about);
        escape(w);
        EXPECT_EQ(ui::topPopupPanel(), 0);
    }
    // Another key leaves it open.
    GestionAide(0, cmd::HelpAbout, nullptr, mainPanel());
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(ui::panelWidget(about), &other);
    EXPECT_EQ(ui::topPopupPanel(), about);
    ui::raiseControlEvent(about, splash::CloseButton, ui::Event::Commit);
}

} // namespace
} // namespace vk::shell::test
