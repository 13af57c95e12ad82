// The language of the main window in the real resource file: the flag of the Options tab at start
// and after a choice; the status bar's connect switch, the save switch, the "Graph" choice of
// Copy Window (text 19 beside its radio button) and the graph windows' titles follow a change of
// language.
#include "shell_fixture.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include "shell/graph_windows/file_commands.h"
#include "shell/options/options_tab.h"
#include "shell/text/graph_title.h"

namespace vk::shell::test {
namespace {

// The Edit tab's choice of the window that Copy Window copies: the active graph (radio 11, its
// text 19 beside it).
constexpr int kGraphChoice = 11;
constexpr int kGraphChoiceText = 19;

TEST(GraphTitle, DefaultTitlesTakeTheWordOfTheNewLanguage) {
    struct Case {
        const char* title;
        int langue;
        const char* retitled; // nullptr: the title stays
    };
    const Case cases[] = {
        {"Graph1", kGerman, "Diagramm1"},
        {"Graphe12", kEnglish, "Graph12"},
        {"Diagramm3 : XY", kFrench, "Graphe3 : XY"},
        {"Gráfico4", kItalian, "Grafico4"},
        {"Grafico5", kSpanish, "Gráfico5"},
        {"Graph", kGerman, nullptr},     // no number
        {"Graphe 2", kGerman, nullptr},  // not the program's form
        {"My scope", kFrench, nullptr},  // renamed by the user
        {"Graphics7", kFrench, nullptr}, // another word
    };
    for (const Case& c : cases) {
        const auto got = retitledGraphTitle(c.title, c.langue);
        if (c.retitled)
            EXPECT_EQ(got, std::optional<std::string>(c.retitled)) << c.title;
        else
            EXPECT_FALSE(got.has_value()) << c.title;
    }
}

class LanguageShellTest : public ShellTest {
protected:
    void startIn(int langue) {
        writeConfig(configText([&](config::ConfigData& d) { d.langue = langue; }));
        prompts.no();
        startWithScript();
        prompts.clear();
    }
    int optionsTab() const { return state().PanelTab[tab_page::Options]; }
    // The user picks a language in the ring of the Options tab.
    void choose(int langue) {
        ui::setValue(optionsTab(), options::kTabLanguage, langue);
        options::GestionOptions2(optionsTab(), options::kTabLanguage, ui::Event::Commit, 0, 0);
    }
    std::string buttonText(int panel, int control) const {
        auto* b = qobject_cast<QAbstractButton*>(ui::controlWidget(panel, control));
        return b ? b->text().toStdString() : std::string("(none)");
    }
};

TEST_F(LanguageShellTest, TheFlagShowsTheLanguageAtStartAndAfterAChoice) {
    constexpr int kFlag = 8;
    for (int langue : {kGerman, kFrench}) {
        startIn(langue);
        EXPECT_EQ(ui::intValue(optionsTab(), kFlag), langue);
        for (int chosen : {kItalian, kSpanish, kEnglish}) {
            choose(chosen);
            EXPECT_EQ(ui::intValue(optionsTab(), kFlag), chosen);
            EXPECT_EQ(ui::currentIndex(optionsTab(), kFlag), chosen) << "the flag picture shown";
        }
        shutDownShell();
        resetAll();
    }
}

TEST_F(LanguageShellTest, SwitchesChoicesAndWindowTitlesFollowTheLanguage) {
    startIn(kEnglish);
    GestionFichier(0, cmd::FileNew, nullptr, mainPanel());
    ui::setPanelTitle(windowPanel(1), "Bench scope"); // renamed by the user
    const int bar = panelHandle(panel_number::StatusBarPanel);
    const int edit = state().PanelTab[tab_page::Edit];
    EXPECT_EQ(buttonText(bar, status_bar::ConnectSwitch), "Connect");

    choose(kGerman);
    EXPECT_EQ(buttonText(bar, status_bar::ConnectSwitch), "Verbinden");
    ui::setValue(bar, status_bar::ConnectSwitch, 1);
    EXPECT_EQ(buttonText(bar, status_bar::ConnectSwitch), "Trennen");
    ui::setValue(optionsTab(), options::kTabSaveSwitch, 1);
    EXPECT_EQ(buttonText(optionsTab(), options::kTabSaveSwitch), "Ein");
    ui::setValue(optionsTab(), options::kTabSaveSwitch, 0);
    EXPECT_EQ(buttonText(optionsTab(), options::kTabSaveSwitch), "Aus");
    EXPECT_EQ(ui::stringValue(edit, kGraphChoiceText), "Diagramm");
    EXPECT_EQ(buttonText(edit, kGraphChoice), "") << "the radio button shows no text of its own";
    EXPECT_EQ(ui::panelTitle(windowPanel(0)), "Diagramm1");
    EXPECT_EQ(ui::itemLabel(state().PanelTab[tab_page::Display], display_tab::WindowSelector, 0),
              "Diagramm1");
    EXPECT_EQ(ui::panelTitle(windowPanel(1)), "Bench scope");
    GestionFichier(0, cmd::FileNew, nullptr, mainPanel());
    EXPECT_EQ(ui::panelTitle(windowPanel(2)), "Diagramm3");

    choose(kItalian);
    EXPECT_EQ(buttonText(bar, status_bar::ConnectSwitch), "Disconnetti");
    EXPECT_EQ(ui::stringValue(edit, kGraphChoiceText), "Grafico");
    EXPECT_EQ(ui::panelTitle(windowPanel(2)), "Grafico3");
}

TEST_F(LanguageShellTest, AStartInAnotherLanguageShowsItsSwitchTexts) {
    startIn(kSpanish);
    EXPECT_EQ(buttonText(panelHandle(panel_number::StatusBarPanel), status_bar::ConnectSwitch), "Conectar");
    EXPECT_EQ(ui::panelTitle(windowPanel(0)), "Gráfico1");
    EXPECT_EQ(ui::stringValue(state().PanelTab[tab_page::Edit], kGraphChoiceText), "Gráfico");
}

// The toolkit's own texts as a dialog built now shows them: the Cancel button of a button box, and
// the "Look in" and "Files of type" labels of a file chooser.
struct ToolkitTexts {
    std::string cancel, lookIn, fileType;
};
ToolkitTexts toolkitTexts() {
    ToolkitTexts t;
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    t.cancel = box.button(QDialogButtonBox::Cancel)->text().remove('&').toStdString();
    QFileDialog chooser;
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    if (auto* l = chooser.findChild<QLabel*>("lookInLabel")) t.lookIn = l->text().remove('&').toStdString();
    if (auto* l = chooser.findChild<QLabel*>("fileTypeLabel"))
        t.fileType = l->text().remove('&').toStdString();
    return t;
}

TEST_F(LanguageShellTest, TheToolkitsOwnDialogsSpeakTheLanguageAtStartAndAfterAChoice) {
    // The texts of the system's translations (qt6-translations-l10n), not of this program.
    startIn(kGerman);
    auto t = toolkitTexts();
    EXPECT_EQ(t.cancel, "Abbrechen");
    EXPECT_EQ(t.lookIn, "Suchen in:");
    EXPECT_EQ(t.fileType, "Dateien des Typs:");
    const struct {
        int langue;
        const char* cancel;
    } choices[] = {{kSpanish, "Cancelar"}, {kFrench, "Annuler"}, {kItalian, "Annulla"}, {kEnglish, "Cancel"}};
    for (const auto& c : choices) {
        choose(c.langue);
        EXPECT_EQ(toolkitTexts().cancel, c.cancel) << c.langue;
    }
    t = toolkitTexts();
    EXPECT_EQ(t.lookIn, "Look in:");
    EXPECT_EQ(t.fileType, "Files of type:");
}

} // namespace
} // namespace vk::shell::test
