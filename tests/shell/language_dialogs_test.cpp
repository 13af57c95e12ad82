// A change of language retitles the main window at once and every dialog when it opens, in each of
// the five languages, read back from the widgets.
#include "shell_fixture.h"

#include "platform/ui/menus.h"
#include "shell/colours/colours_dialog.h"
#include "shell/display/display_commands.h"
#include "shell/display_ui/display_ui.h"
#include "shell/edit/inserted_text.h"
#include "shell/graph_windows/save_dialog.h"
#include "shell/numero_fichier/numero_fichier.h"
#include "shell/options/gestion_options.h"
#include "shell/options/options_tab.h"
#include "shell/shell_hooks.h"
#include "shell/text/catalogue.h"
#include "shell/text/dialog_texts.h"
#include "shell/text/shell_texts.h"
#include "shell/translate/traduc_dialogs.h"

namespace vk::shell::test {
namespace {

std::string str(std::string_view s) {
    return std::string(s);
}

class LanguageDialogs : public ShellTest {
protected:
    void choose(int langue) {
        const int tab = state().PanelTab[tab_page::Options];
        ui::setValue(tab, options::kTabLanguage, langue);
        options::GestionOptions2(tab, options::kTabLanguage, ui::Event::Commit, 0, 0);
    }
    void closeTop(int control) { ui::raiseControlEvent(ui::topPopupPanel(), control, ui::Event::Commit); }
};

TEST_F(LanguageDialogs, MainWindowAndEachDialogSpeakTheChosenLanguage) {
    start();
    const int edit = state().PanelTab[tab_page::Edit];
    for (int l : {kFrench, kGerman, kSpanish, kItalian, kEnglish}) {
        SCOPED_TRACE(l);
        choose(l);
        ASSERT_EQ(currentLanguage(), l);
        // Main window: a tab page and a centred button label.
        EXPECT_EQ(ui::panelTitle(edit), str(texts::tabPages[1].in(l)));
        EXPECT_EQ(ui::stringValue(edit, 14), str(texts::editTabButtons[1].in(l)));
        const ui::Rect label = ui::controlRect(edit, 14);
        EXPECT_EQ(label.left, ui::controlRect(edit, edit_tab::Copy).left - label.width / 2 + 24);

        // Colours dialog.
        GestionAffichage(0, display::command::Colours, nullptr, mainPanel());
        int p = ui::topPopupPanel();
        EXPECT_EQ(ui::panelTitle(p), str(texts::colourTitle.in(l)));
        EXPECT_EQ(ui::label(p, colours_panel::Cancel), str(texts::quit.in(l)));
        EXPECT_EQ(ui::label(p, colours_panel::Default), str(texts::defaultButton.in(l)));
        EXPECT_EQ(ui::itemLabel(p, colours_panel::Entry, 6), str(texts::colourEntries[6].in(l)));
        closeTop(colours_panel::Cancel);

        // Insert-text dialog.
        GestionEdition(0, cmd::EditText1, nullptr, mainPanel());
        p = ui::topPopupPanel();
        EXPECT_EQ(ui::panelTitle(p), str(texts::insertTextTitle.in(l)));
        EXPECT_EQ(ui::label(p, insert_text_panel::Remove), str(texts::quit.in(l)));
        closeTop(insert_text_panel::Remove);

        // Trace-selection dialog of Save.
        showSaveTracesPanel(0);
        p = panelHandle(panel_number::SaveTracesPanel);
        EXPECT_EQ(ui::label(p, save_traces::FirstTrace), str(texts::waveform.in(l)) + " 1");

        // The trace-number dialog, loaded as the export loads it.
        const int number =
            ui::loadPanel(mainPanel(), state().directory / kResourceFileName, panel_number::TraceNumberPanel);
        TraducNumFichier(number);
        EXPECT_EQ(ui::panelTitle(number), str(texts::numberOfFileTitle.in(l)));
        EXPECT_EQ(ui::stringValue(number, trace_number_panel::Prompt), str(texts::numberOfFileText.in(l)));
        EXPECT_EQ(ui::label(number, trace_number_panel::Cancel), str(texts::quit.in(l)));
        ui::discardPanel(number);
    }
    EXPECT_NE(texts::colourTitle.in(kFrench), texts::colourTitle.in(kEnglish));
}

TEST(DialogTexts, EveryLanguageHasItsOwnWordsWhereTheyDiffer) {
    // A few words are the same in French and English ("Message", "Source", "Cascade"); the rest
    // of the tables, and the dialog titles in every language, are not.
    int differing = 0, rows = 0;
    for (const auto& table : textCatalogue()) {
        if (table.layout == TextLayout::Bilingual) continue;
        for (const auto& row : table.rows) {
            ++rows;
            if (row[kFrench] != row[kEnglish]) ++differing;
        }
    }
    EXPECT_GT(differing, rows * 8 / 10) << "most French texts are French";
    for (const auto* t : {&texts::colourTitle, &texts::insertTextTitle, &texts::numberOfFileTitle,
                          &texts::importTitle, &texts::exportTitle, &texts::commande, &texts::annuler})
        for (int l = kEnglish; l < kLanguageCount; ++l)
            EXPECT_NE(t->in(l), t->in(kFrench)) << t->in(kEnglish) << " " << l;
}

} // namespace
} // namespace vk::shell::test
