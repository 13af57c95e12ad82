// The panel and control numbers of the older families' dialogs name the panels and controls of
// resources/vkdoran.uir that carry those names.
#include "control/older/older_ids.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/panels.h"
#include "platform/ui/uir_format.h"
#include "shell/text/language_state.h"
#include "shell/translate/traduc_dialogs.h"
#include "support/layout_problems.h"

#include <gtest/gtest.h>
#include <string>

namespace older = vk::control::older;

namespace {
// Controls are matched by their stored number, not by their position in the list. A number the
// panel lacks gives a text such as "(no control 42)", which equals none of the expected names, so
// the check fails with the number in its message.
std::string controlName(const vk::ui::PanelDef& panel, int number) {
    for (const auto& c : panel.controls)
        if (c.number == number) return c.name;
    return "(no control " + std::to_string(number) + ")";
}

struct Named {
    int number;
    const char* name;
};

// A missing panel ends this helper before the iterator is dereferenced. ASSERT_NE returns only
// from here, so the caller still checks its other panels, and a wrong control name does not stop
// the checks after it.
void expectPanel(const vk::ui::ResourceFile& file, int number, const char* name,
                 std::initializer_list<Named> controls) {
    const auto it = file.panels.find(number);
    ASSERT_NE(it, file.panels.end()) << name;
    EXPECT_EQ(it->second->name, name);
    for (const auto& c : controls)
        EXPECT_EQ(controlName(*it->second, c.number), c.name) << name;
}
} // namespace

TEST(OlderIds, NumbersNameTheirPanelsAndControls) {
    const auto parsed =
        vk::ui::loadResource(std::filesystem::path(VKDORAN_SOURCE_DIR) / "resources" / "vkdoran.uir");
    ASSERT_TRUE(parsed.file) << parsed.error;
    namespace c = older::control6333;
    // Controls repeated per channel are reached by adding an offset to the first number. Checking
    // offsets 0 and 3, such as Range1 and Range4, pins both ends of each block of four.
    expectPanel(*parsed.file, c::Panel, "Control6333Panel",
                {{c::Close, "Close"},
                 {c::Autoset, "Autoset"},
                 {c::RunStop, "RunStop"},
                 {c::FirstRange, "Range1"},
                 {c::FirstRange + 3, "Range4"},
                 {c::FirstRangeTwin, "RangeTwin1"},
                 {c::FirstRangeTwin + 3, "RangeTwin4"},
                 {c::FirstCoupling, "Coupling1"},
                 {c::FirstCoupling + 3, "Coupling4"},
                 {c::TimeBase, "TimeBase"},
                 {c::TimeBaseTwin, "TimeBaseTwin"},
                 {c::TriggerSource, "TriggerSource"},
                 {c::TriggerCoupling, "TriggerCoupling"},
                 {c::TriggerMode, "TriggerMode"},
                 {c::TriggerSlope, "TriggerSlope"}});
    namespace e = older::export6333;
    expectPanel(*parsed.file, e::Panel, "Export6333Panel",
                {{e::Export, "Export"},
                 {e::Close, "Close"},
                 {e::List, "List"},
                 {e::Kind, "Kind"},
                 {e::Destination, "Destination"},
                 {e::FileName, "FileName"}});
    namespace i = older::import_older;
    // The constant List goes with the control the resource calls Traces, so the two names differ
    // here on purpose of the check.
    expectPanel(*parsed.file, i::Panel, "ImportPanel",
                {{i::Import, "Import"},
                 {i::Close, "Close"},
                 {i::List, "Traces"},
                 {i::Kind, "Kind"},
                 {i::TraceName, "TraceName"}});
}

// The dialogs as retitled in each language: nothing overlaps, runs past its panel or is cut.
TEST(OlderLayout, RetitledDialogsInEveryLanguage) {
    const auto uir = std::filesystem::path(VKDORAN_SOURCE_DIR) / "resources" / "vkdoran.uir";
    // The language is shared state that outlives this test, so it is kept here and put back after
    // the loop.
    const int saved = vk::shell::languageState().langue;
    std::vector<std::string> problems;
    for (int langue = 0; langue < vk::shell::kLanguageCount; ++langue) {
        vk::shell::languageState().langue = langue;
        const std::string where = " (language " + std::to_string(langue) + ")";
        // The function beside a panel number retitles it in the current language. Null means the
        // panel is measured with the texts it was loaded with.
        const std::pair<int, void (*)(int)> dialogs[] = {
            {older::import_older::Panel, vk::shell::TraducImporter},
            {older::export6333::Panel, vk::shell::TraducExporter6333},
            {older::control6333::Panel, nullptr}};
        for (const auto& [number, traduc] : dialogs) {
            const int panel = vk::ui::loadPanel(0, uir, number);
            ASSERT_GT(panel, 0);
            // Retitling comes before showing the panel and running its events, so the measurement
            // below sees the translated texts and not those of the resource.
            if (traduc) traduc(panel);
            vk::ui::displayPanel(panel);
            vk::ui::processEvents();
            const auto found =
                vk::testing::layoutProblems(vk::ui::panelWidget(panel), vk::ui::panelTitle(panel) + where);
            // Problems are gathered over the whole loop, so one run lists them for each language
            // and dialog, told apart by the language suffix in their titles.
            problems.insert(problems.end(), found.begin(), found.end());
            vk::ui::discardPanel(panel);
        }
    }
    vk::shell::languageState().langue = saved;
    EXPECT_TRUE(problems.empty()) << vk::testing::joined(problems);
}
