// The loader window at start-up and while the user chooses a model and a language.
#include "loader/instructions_launcher.h"
#include "loader/loader_settings.h"
#include "loader/loader_texts.h"
#include "loader_ui_fixture.h"
#include "platform/ui/core.h"
#include "platform/ui/ui.h"
#include "support/layout_problems.h"

namespace vk::loader::ui::test {
namespace {

namespace vui = vk::ui;
using vk::loader::test::readFile;
using vk::loader::test::smallContainer;
using vk::loader::test::writeFile;

using LoaderUiStartup = LoaderUiTest;

std::vector<int> languageButtons(int panel) {
    std::vector<int> on;
    for (int i = 0; i < 5; ++i)
        on.push_back(vui::intValue(panel, ctl::kLanguage0 + i));
    return on;
}

TEST_F(LoaderUiStartup, GoodContainerShowsTheWindowInFrench) {
    writeContainer(smallContainer());
    open();
    EXPECT_TRUE(vui::isPanelVisible(panel));
    EXPECT_EQ(vui::panelTitle(panel), "Loader for KORVAL oscilloscopes v3.1");
    const std::vector<std::string> versions{"v1.07", "v2.11", "v2.24", "v3.05", "v1.09",
                                            "v3.24", "v4.24", "v2.24", "v1.05", "v5.26"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(vui::stringValue(panel, ctl::kVersion0 + i), versions[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(vui::stringValue(panel, ctl::kVersion3Again), "v3.05");
    // No loader.ini: the resource's defaults, French.
    EXPECT_EQ(vui::currentIndex(panel, ctl::kModelRing), 0);
    EXPECT_EQ(vui::intValue(panel, ctl::kDisplaySwitch), 0);
    EXPECT_TRUE(vui::isVisible(panel, ctl::kDisplaySwitch));
    EXPECT_EQ(vui::stringValue(panel, ctl::kDuration), std::string(text(TextId::duree, 0)) + " : 4-5 min.");
    EXPECT_EQ(languageButtons(panel), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(vui::label(panel, ctl::kQuit), text(TextId::Quitter, 0));
    EXPECT_EQ(vui::stringValue(panel, ctl::kSupportAddress), supportAddress(0));
    EXPECT_DOUBLE_EQ(loaderState().interv, 1.0);
    EXPECT_EQ(vui::label(panel, ctl::kBootLight), "Boot : Off");
    EXPECT_TRUE(vui::isDimmed(panel, ctl::kStop));
    EXPECT_TRUE(prompts.asked().empty());
}

// loader.ini, then the command line over it.
TEST_F(LoaderUiStartup, IniAndCommandLine) {
    writeContainer(smallContainer());
    struct Case {
        std::string ini;
        std::optional<int> code;
        int ring, typeLCD, langue;
        bool switchShown;
    };
    const std::vector<Case> cases{
        {"4\n0\n2\n", 7, 7, 1, 2, false}, // the code wins over loader.ini
        {"4\n0\n2\n", 13, 4, 0, 2, true}, // 13 is no code
        {"4\n0\n2\n", 2, 1, 0, 2, true},
        {"", 11, 11, 1, 0, false},
        {"9\n1\n1\r\n", std::nullopt, 9, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini + " code " + (c.code ? std::to_string(*c.code) : "none"));
        std::filesystem::remove(dir / "loader.ini");
        if (!c.ini.empty()) writeFile(dir / "loader.ini", c.ini);
        open(c.code);
        EXPECT_EQ(vui::currentIndex(panel, ctl::kModelRing), c.ring);
        EXPECT_EQ(vui::intValue(panel, ctl::kDisplaySwitch), c.typeLCD);
        EXPECT_EQ(vui::isVisible(panel, ctl::kDisplaySwitch), c.switchShown);
        EXPECT_EQ(vui::currentIndex(panel, ctl::kModelPhoto), c.ring);
        EXPECT_EQ(loaderState().langue, c.langue);
        EXPECT_EQ(vui::label(panel, ctl::kQuit), text(TextId::Quitter, c.langue));
        EXPECT_EQ(languageButtons(panel)[static_cast<std::size_t>(c.langue)], 1);
        closeLoaderWindow();
    }
    EXPECT_TRUE(prompts.asked().empty());
}

// A missing or unreadable container: the error pop-up, no window, status 1, loader.ini untouched.
TEST_F(LoaderUiStartup, BadContainerShowsTheErrorAndEnds) {
    auto contents = smallContainer();
    const std::string good = vk::loader::test::headerLine(contents);
    struct Case {
        std::string header; // empty: no container at all
        std::string ini;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"", "", "Erreur|Fichier VERS.DV introuvable."},
        {"", "0\n0\n1\n", "Error|File VERS.DV not found."},
        {good.substr(0, good.rfind(' ')), "0\n0\n1\n", // 22 values
         "Error|Incorrect file VERS.DV.\n\nFile invalid. Download update on support site."},
        {good + " 7", "0\n0\n1\n",
         "Error|Incorrect file VERS.DV.\n\nFile invalid. Download update on support site."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        prompts.clear();
        std::filesystem::remove(dir / "vers.dv");
        std::filesystem::remove(dir / "loader.ini");
        if (!c.header.empty()) {
            contents.headerOverride = c.header;
            writeContainer(contents);
        }
        if (!c.ini.empty()) writeFile(dir / "loader.ini", c.ini);
        const auto opening = openLoaderWindow(options());
        EXPECT_EQ(opening.panel, 0);
        EXPECT_EQ(opening.exitStatus, kContainerErrorStatus);
        EXPECT_EQ(asked(), std::vector<std::string>{c.expected});
        EXPECT_TRUE(vui::topPopupPanel() == 0);
        EXPECT_FALSE(closeLoaderWindow()) << "no window to close";
        EXPECT_EQ(readFile(dir / "loader.ini"), c.ini) << "loader.ini is not rewritten";
    }
}

TEST_F(LoaderUiStartup, MissingResourceFileEndsWithItsStatus) {
    writeContainer(smallContainer());
    auto o = options();
    o.resourceFile = dir / "loader.uir";
    const auto opening = openLoaderWindow(o);
    EXPECT_EQ(opening.panel, 0);
    EXPECT_EQ(opening.exitStatus, vui::kErrFileNotFound);
    EXPECT_TRUE(prompts.asked().empty());
}

// The ring's items follow the image table; each choice shows its switch, duration and photo.
TEST_F(LoaderUiStartup, ModelRingChoices) {
    writeContainer(smallContainer());
    open();
    const std::vector<std::string> labels{"DV8",   "DV6", "DV6-C", "DV9",   "KT4",   "KT4-6",
                                          "KT4-9", "KT0", "KT4-M", "KT4-C", "KT0-6", "KT7 (handheld)",
                                          "KT4BUS"};
    const std::vector<int> values{0, 1, 3, 6, 2, 8, 9, 7, 4, 5, 10, 11, 12};
    ASSERT_EQ(vui::itemCount(panel, ctl::kModelRing), 13);
    ASSERT_EQ(vui::itemCount(panel, ctl::kModelPhoto), 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(vui::itemLabel(panel, ctl::kModelRing, i), labels[static_cast<std::size_t>(i)]);
        EXPECT_EQ(std::get<int>(*vui::itemValue(panel, ctl::kModelRing, i)),
                  values[static_cast<std::size_t>(i)]);
        EXPECT_EQ(ringValue(i), values[static_cast<std::size_t>(i)]);
    }

    click(panel, ctl::kLanguage0 + 1); // English
    struct Case {
        int index;
        bool switchShown;
        std::string duration;
    };
    // The panel shows what the ring's value calls for (the full table is the settings tests').
    const std::vector<Case> cases{{0, true, "Duration : 4-5 min."},
                                  {3, false, "Duration : 8-10 min."},
                                  {11, false, "Duration : 25-30 min."}};
    for (const auto& c : cases) {
        vui::setCurrentIndex(panel, ctl::kModelRing, c.index);
        vui::raiseControlEvent(panel, ctl::kModelRing, vui::Event::Commit, c.index);
        EXPECT_EQ(vui::isVisible(panel, ctl::kDisplaySwitch), c.switchShown) << c.index;
        EXPECT_EQ(vui::stringValue(panel, ctl::kDuration), c.duration) << c.index;
        EXPECT_EQ(vui::currentIndex(panel, ctl::kModelPhoto), c.index);
    }
}

TEST_F(LoaderUiStartup, LanguageButtonsSwitchTheTexts) {
    writeContainer(smallContainer());
    open();
    click(panel, ctl::kLanguage0 + 2); // German
    EXPECT_EQ(languageButtons(panel), (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(vui::label(panel, ctl::kQuit), text(TextId::Quitter, 2));
    EXPECT_NE(text(TextId::Quitter, 2), text(TextId::Quitter, 0));
    EXPECT_EQ(vui::stringValue(panel, ctl::kSupportAddress), supportAddress(1));
    EXPECT_NE(supportAddress(1), supportAddress(0));
    EXPECT_EQ(vui::stringValue(panel, ctl::kDuration), std::string(text(TextId::duree, 2)) + " : 4-5 min.");

    click(panel, ctl::kLanguage0 + 1);
    EXPECT_EQ(vui::label(panel, ctl::kQuit), "__Quit");
    EXPECT_EQ(vui::stringValue(panel, ctl::kDuration), "Duration : 4-5 min.");
    click(panel, ctl::kLanguage0 + 1); // the chosen button stays on
    EXPECT_EQ(languageButtons(panel), (std::vector<int>{0, 1, 0, 0, 0}));

    click(panel, ctl::kLanguage0);
    EXPECT_EQ(languageButtons(panel), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(vui::stringValue(panel, ctl::kSupportAddress), supportAddress(0));
}

TEST_F(LoaderUiStartup, NoLabelOverlapsOrIsCutInAnyLanguage) {
    writeContainer(smallContainer());
    open();
    std::vector<std::string> problems;
    for (int language = 0; language < 5; ++language) {
        click(panel, ctl::kLanguage0 + language);
        drain();
        const auto found = vk::testing::layoutProblems(vui::panelWidget(panel),
                                                       "loader window, language " + std::to_string(language));
        problems.insert(problems.end(), found.begin(), found.end());
    }
    EXPECT_TRUE(problems.empty()) << vk::testing::joined(problems);
}

TEST_F(LoaderUiStartup, QuitEndsTheLoopAndExitSavesTheChoices) {
    writeContainer(smallContainer());
    open();
    vui::setCurrentIndex(panel, ctl::kModelRing, 5);
    vui::setValue(panel, ctl::kDisplaySwitch, 1);
    click(panel, ctl::kLanguage0 + 4);
    click(panel, ctl::kQuit);
    EXPECT_EQ(runLoopFor(2000, 77), 0) << "Quit ended the user interface";
    vui::raisePanelEvent(panel, vui::Event::Close);
    EXPECT_EQ(runLoopFor(2000, 77), 0) << "so does the close box";
    EXPECT_TRUE(closeLoaderWindow());
    EXPECT_FALSE(vui::isPanel(panel));
    EXPECT_EQ(readFile(dir / "loader.ini"), "5\n1\n4\n");
}

TEST_F(LoaderUiStartup, HelpOpensTheInstructions) {
    writeContainer(smallContainer());
    open();
    std::vector<std::string> argv;
    ScopedLauncher launcher([&](const std::vector<std::string>& a) {
        argv = a;
        return true;
    });
    click(panel, ctl::kHelp);
    ASSERT_EQ(argv.size(), 2u);
    EXPECT_EQ(std::filesystem::path(argv[1]).filename(), "Instructions.pdf");
}

} // namespace
} // namespace vk::loader::ui::test
