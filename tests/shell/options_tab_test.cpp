// The Options tab page's callback: language ring and flag, date-format buttons, highlights and
// the picture buttons' commands.
#include "options_fixture.h"
#include "shell/options/options_tab.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

using namespace vk::shell::options;
namespace ui = vk::ui;
using Lines = std::vector<std::string>;

namespace {

// A stand-in for the Options tab page with the controls the callback knows.
const char* kTabPage = R"({
  "format": "vkdoran-uir", "version": 1,
  "panels": [
    { "number": 1, "name": "OptionsTab", "top": 40, "left": 40, "height": 200, "width": 500,
      "controls": [
        { "number": 2, "kind": "picturebutton", "top": 10, "left": 10, "height": 48, "width": 48,
          "callback": "GestionOptions2" },
        { "number": 3, "kind": "picturebutton", "top": 10, "left": 70, "height": 48, "width": 48,
          "callback": "GestionOptions2" },
        { "number": 4, "kind": "picturebutton", "top": 10, "left": 130, "height": 48, "width": 48,
          "callback": "GestionOptions2" },
        { "number": 5, "kind": "radio", "label": "European", "value": 1, "top": 80, "left": 10,
          "callback": "GestionOptions2" },
        { "number": 6, "kind": "radio", "label": "American", "value": 0, "top": 100, "left": 10,
          "callback": "GestionOptions2" },
        { "number": 7, "kind": "ring", "top": 80, "left": 200, "value": 1, "callback": "GestionOptions2",
          "items": [ { "label": "Français", "value": 0 }, { "label": "English", "value": 1 },
                     { "label": "Deutsch", "value": 2 }, { "label": "Español", "value": 3 },
                     { "label": "Italiano", "value": 4 } ] },
        { "number": 8, "kind": "ring", "top": 110, "left": 200, "value": 1,
          "items": [ { "label": "fr", "value": 0 }, { "label": "en", "value": 1 }, { "label": "de", "value": 2 },
                     { "label": "es", "value": 3 }, { "label": "it", "value": 4 } ] },
        { "number": 9, "kind": "binary", "value": 1, "top": 80, "left": 350, "callback": "GestionOptions2" },
        { "number": 16, "kind": "decoration", "top": 75, "left": 5, "height": 50, "width": 150 },
        { "number": 19, "kind": "decoration", "top": 150, "left": 0, "height": 40, "width": 500,
          "callback": "GestionOptions2" }
      ] }
  ]
})";

class OptionsTabTest : public vk::testing::OptionsTest {
protected:
    OptionsTabTest() {
        const auto file = std::filesystem::path(dir_.path().toStdString()) / "tab.uir";
        std::ofstream(file) << kTabPage;
        tab_ = ui::loadPanel(0, file, 1);
        EXPECT_GT(tab_, 0);
    }
    std::vector<int> highlighted() const {
        std::vector<int> on;
        for (int c : {2, 3, 4, 5, 6, 7, 9, 16})
            if (ui::backgroundColour(tab_, c) == kTabHighlight) on.push_back(c);
        return on;
    }

    QTemporaryDir dir_;
    int tab_ = 0;
};

} // namespace

TEST_F(OptionsTabTest, LanguageRingShowsTheFlagAndRetitles) {
    ui::setValue(tab_, kTabLanguage, 0);
    ui::raiseControlEvent(tab_, kTabLanguage, ui::Event::Commit);
    EXPECT_EQ(vk::shell::languageState().langue, 0);
    EXPECT_EQ(ui::intValue(tab_, kTabFlag), 0);
    EXPECT_EQ(calls_, Lines{"ChangementLangue (wait)"});
    // The stored language is applied the same way at start-up.
    ui::setValue(tab_, kTabLanguage, 4);
    GestionOptions2(tab_, kTabLanguage, ui::Event::Commit, 0, 0);
    EXPECT_EQ(vk::shell::languageState().langue, 4);
    EXPECT_EQ(ui::intValue(tab_, kTabFlag), 4);
}

TEST_F(OptionsTabTest, DateFormatButtonsAreExclusive) {
    ui::raiseControlEvent(tab_, kTabAmerican, ui::Event::Commit);
    EXPECT_EQ(optionsState().FormatDate, 1);
    EXPECT_EQ(ui::intValue(tab_, kTabAmerican), 1);
    EXPECT_EQ(ui::intValue(tab_, kTabEuropean), 0);
    ui::raiseControlEvent(tab_, kTabEuropean, ui::Event::Commit);
    EXPECT_EQ(optionsState().FormatDate, 0);
    EXPECT_EQ(ui::intValue(tab_, kTabAmerican), 0);
    EXPECT_EQ(ui::intValue(tab_, kTabEuropean), 1);
}

TEST_F(OptionsTabTest, HighlightsFollowThePointerAndReleaseRunsTheCommand) {
    ui::raiseControlEvent(tab_, kTabExcel, ui::Event::MousePointerMove, 20, 80);
    ui::raiseControlEvent(tab_, kTabAmerican, ui::Event::MousePointerMove, 100, 20);
    ui::raiseControlEvent(tab_, kTabSaveSwitch, ui::Event::LeftClick, 80, 360);
    EXPECT_EQ(highlighted(), (std::vector<int>{3, 6, 9, 16}));
    ui::raiseControlEvent(tab_, 19, ui::Event::MousePointerMove, 160, 20);
    EXPECT_TRUE(highlighted().empty());

    ui::raiseControlEvent(tab_, kTabExcel, ui::Event::MousePointerMove, 20, 80);
    ui::raiseControlEvent(tab_, kTabExcel, ui::Event::LeftClickUp, 20, 80);
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(calls_, Lines{"excelOptions"});

    ui::raiseControlEvent(tab_, kTabCommunication, ui::Event::LeftClickUp, 20, 20);
    EXPECT_GT(dialog(), 0);
    EXPECT_EQ(ui::topPopupPanel(), dialog());
}
