/*
 * Checks the shell's text tables, from the raw rows up to the strings the user sees. The catalogue
 * test walks the listed tables for gaps, and the layout tests pin how an item and a language
 * number are turned into an entry, including numbers out of range. Explicit lookups take the
 * language as an argument, while the shown() forms read the shared languageState().langue, so
 * tests that change it use a fixture that resets it before and after. The last tests fix exact
 * English strings and the open dialog's type list and patterns.
 */
#include "shell/text/catalogue.h"
#include "shell/text/language_state.h"
#include "shell/text/local_text.h"
#include "shell/text/open_dialog.h"
#include "shell/text/shell_texts.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace vk::shell;

namespace {
// Resets the language for every test of this file.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override { resetLanguageState(); }
    void TearDown() override { resetLanguageState(); }
};
} // namespace

TEST(TextCatalogue, EveryRowOfEveryTableHasAllItsLanguages) {
    const auto& tables = textCatalogue();
    ASSERT_FALSE(tables.empty());
    std::set<std::string_view> names;
    for (const auto& table : tables) {
        // insert() reports false in second when the name is already in the set, which is how a
        // table listed twice is caught.
        EXPECT_TRUE(names.insert(table.name).second) << "table listed twice: " << table.name;
        EXPECT_FALSE(table.rows.empty()) << table.name;
        const std::size_t languages = table.layout == TextLayout::Bilingual ? 2 : vk::shell::kLanguageCount;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            // Stops the test on a row of the wrong length, because the loop below indexes up to
            // the expected number of languages.
            ASSERT_EQ(table.rows[r].size(), languages) << table.name << " row " << r;
            for (std::size_t l = 0; l < languages; ++l)
                EXPECT_FALSE(table.rows[r][l].empty()) << table.name << " row " << r << " language " << l;
        }
    }
    EXPECT_TRUE(names.count("erreur"));
    EXPECT_TRUE(names.count("titre_erreur"));
}

TEST(TextLayouts, EachLayoutPicksItsEntry) {
    // Language-major list of three items: item r of language l is entry 3*l + r.
    constexpr LanguageMajorList<3> windows{
        {"a0", "a1", "a2", "b0", "b1", "b2", "c0", "c1", "c2", "d0", "d1", "d2", "e0", "e1", "e2"}};
    // Italian is language 4, so item 2 is entry 3*4 + 2 = 14, the last of the fifteen.
    EXPECT_EQ(windows.item(2, kItalian), "e2");
    EXPECT_EQ(windows.item(0, kGerman), "c0");
    static_assert(windows.item(1, kFrench) == "a1");

    constexpr LocalText rows[2] = {{{"f0", "e0", "g0", "s0", "i0"}}, {{"f1", "e1", "g1", "s1", "i1"}}};
    EXPECT_EQ(textMajorItem(rows, 1, kItalian), "i1");
    EXPECT_EQ(textMajorItem(rows, 0, kSpanish), "s0");

    EXPECT_EQ(texts::noYes.first(kEnglish), "No");
    EXPECT_EQ(texts::noYes.second(kEnglish), "Yes");
    EXPECT_EQ(texts::noYes.second(kFrench), "Oui");
    EXPECT_EQ(texts::noYes.first(kGerman), "Nein");

    constexpr BilingualText upgrade{"fr", "en"};
    // A bilingual text has two entries for five languages: French reads the first and the other
    // four read the English one.
    for (int l = 0; l < vk::shell::kLanguageCount; ++l)
        EXPECT_EQ(upgrade.in(l), l == kFrench ? "fr" : "en");

    // An index outside 0 to 4 never leaves the table: it reads as English.
    EXPECT_EQ(texts::graph.in(7), "Graph");
    EXPECT_EQ(texts::graph.in(-1), "Graph");
    // Language 5 is read as English, number 1, so item 1 is entry 3*1 + 1 = 4, "b1".
    EXPECT_EQ(windows.item(1, 5), "b1");
    EXPECT_EQ(texts::noYes.second(9), "Yes");
}

TEST_F(LanguageTest, ShownTextFollowsLangueAndResetGivesEnglish) {
    EXPECT_EQ(languageState().langue, kEnglish);
    EXPECT_EQ(texts::quit.shown(), "Quit");
    languageState().langue = kGerman;
    EXPECT_EQ(texts::quit.shown(), "Beenden");
    EXPECT_EQ(texts::noYes.shownSecond(), "Ja");
    constexpr BilingualText upgrade{"fr", "en"};
    EXPECT_EQ(upgrade.shown(), "en");
    languageState().langue = kFrench;
    EXPECT_EQ(upgrade.shown(), "fr");
    resetLanguageState();
    EXPECT_EQ(texts::quit.shown(), "Quit");
}

TEST(ShellTexts, EnglishEntriesAreTheProgramsOwn) {
    EXPECT_EQ(texts::connectQuestion.in(kEnglish), "Do you want communicate with an oscilloscope ?");
    EXPECT_EQ(texts::quitQuestion.in(kEnglish), "Are you sure you want to quit VK-DORAN ?\n");
    EXPECT_EQ(texts::replaceQuestion.in(kEnglish), "File already exists !   Replace existing file ?\n");
    EXPECT_EQ(texts::fileKinds[0].in(kEnglish), "Waveforn");
    EXPECT_EQ(texts::insertedText.in(kEnglish), "text");
    EXPECT_EQ(texts::graphContextMenu[3]->in(kEnglish), "Export\n to EXCEL");
    EXPECT_EQ(texts::graphContextMenu[8]->in(kEnglish), "Full screen");
    EXPECT_EQ(texts::statusBarControl.in(kEnglish), "Control");
}

TEST(OpenDialog, TypeListAndDefaultPattern) {
    EXPECT_EQ(openTypeList(kEnglish), "Waveforn (*.trc);Recorder (*.rec);Graph (*.grf);Setup (*.cfg);"
                                      "Screencopy (*.bmp;*.png);Persistence (*.per);Function (*.sfc)");
    // "Recorder" is the same in every language.
    EXPECT_NE(openTypeList(kFrench).find(";Recorder (*.rec);Graphe (*.grf);"), std::string::npos);
    // Patterns are numbered from 0 in the order of the type list, so 4 is the screen copy with its
    // two extensions and 6 is the last. Index 7 and -1 fall outside and give the first pattern.
    EXPECT_EQ(openDefaultPattern(4), "*.bmp;*.png");
    EXPECT_EQ(openDefaultPattern(6), "*.sfc");
    EXPECT_EQ(openDefaultPattern(7), "*.trc");
    EXPECT_EQ(openDefaultPattern(-1), "*.trc");
}
