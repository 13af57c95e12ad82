// The loader's instruction pop-up for every image and language, placed as the loader places it:
// its photo and text stay inside the window, apart, and the whole text shows without scrolling.
#include "loader/image_table.h"
#include "loader/ui/loader_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/panels.h"
#include "support/layout_problems.h"

#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace vk::loader::ui::test {
namespace {

namespace vui = vk::ui;

constexpr int kImages = 13;
constexpr int kLanguages = 5;

TEST(LoaderInstructions, EveryImageInEveryLanguageFits) {
    const auto uir = std::filesystem::path(VKDORAN_SOURCE_DIR) / "resources" / "loader.uir";
    std::vector<std::string> problems;
    for (int image = 0; image < kImages; ++image)
        for (int langue = 0; langue < kLanguages; ++langue) {
            const int panel = vui::loadPanel(0, uir, kInstructionsPanel);
            ASSERT_GT(panel, 0);
            const InstructionLayout layout = instructionLayout(image);
            vui::setValue(panel, popup::kText, instructionText(image, langue));
            vui::setCurrentIndex(panel, popup::kPhoto, layout.photo);
            if (layout.photoLeft) vui::setControlLeft(panel, popup::kPhoto, *layout.photoLeft);
            if (layout.photoTop) vui::setControlTop(panel, popup::kPhoto, *layout.photoTop);
            vui::displayPanel(panel);
            vui::processEvents();
            const auto found = vk::testing::layoutProblems(vui::panelWidget(panel),
                                                           "instructions, image " + std::to_string(image) +
                                                               ", language " + std::to_string(langue));
            problems.insert(problems.end(), found.begin(), found.end());
            if (const char* folder = std::getenv("VKDORAN_LAYOUT_PICTURES"))
                vui::panelWidget(panel)->grab().save(
                    QString::fromStdString(std::string(folder) + "/instructions_" + std::to_string(image) +
                                           "_" + std::to_string(langue) + ".png"));
            vui::discardPanel(panel);
        }
    EXPECT_TRUE(problems.empty()) << vk::testing::joined(problems);
}

} // namespace
} // namespace vk::loader::ui::test
