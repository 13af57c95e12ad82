// Every panel and control number the loader names is the one of that panel or control in
// resources/loader.uir, checked by the names the file gives them.
#include "loader/ui/loader_window.h"
#include "platform/ui/uir_format.h"

#include <gtest/gtest.h>
#include <string>

namespace vk::loader::ui {
namespace {

std::string controlName(const vk::ui::ResourceFile& file, int panel, int number) {
    const auto it = file.panels.find(panel);
    if (it == file.panels.end()) return "(no panel " + std::to_string(panel) + ")";
    for (const auto& c : it->second->controls)
        if (c.number == number) return c.name;
    return "(no control " + std::to_string(number) + ")";
}

TEST(LoaderUiIds, NumbersNameTheirPanelsAndControls) {
    const auto parsed =
        vk::ui::loadResource(std::filesystem::path(VKDORAN_SOURCE_DIR) / "resources/loader.uir");
    ASSERT_TRUE(parsed.file) << parsed.error;
    const auto& file = *parsed.file;
    ASSERT_TRUE(file.panels.count(kInstructionsPanel));
    EXPECT_EQ(file.panels.at(kInstructionsPanel)->name, "InstructionsPanel");
    ASSERT_TRUE(file.panels.count(kLoaderPanel));
    EXPECT_EQ(file.panels.at(kLoaderPanel)->name, "LoaderPanel");

    const std::pair<int, std::string> controls[] = {
        {ctl::kModelRing, "ModelRing"},
        {ctl::kDisplaySwitch, "DisplayType"},
        {ctl::kStart, "Start"},
        {ctl::kStop, "Stop"},
        {ctl::kQuit, "Quit"},
        {ctl::kProgress, "Progress"},
        {ctl::kElapsed, "Elapsed"},
        {ctl::kSpeed, "Speed"},
        {ctl::kMegabytes, "Megabytes"},
        {ctl::kProgrammingLight, "ProgrammingLight"},
        {ctl::kErasingLight, "ErasingLight"},
        {ctl::kMessages, "Messages"},
        {ctl::kTimer, "Timer"},
        {ctl::kBootLight, "BootLight"},
        {ctl::kModelPhoto, "ModelPhoto"},
        {ctl::kVersion3Again, "LatestVersion"},
        {ctl::kDuration, "Duration"},
        {ctl::kSupportAddress, "SupportAddress"},
        {ctl::kHelp, "Help"},
    };
    for (const auto& [number, name] : controls)
        EXPECT_EQ(controlName(file, kLoaderPanel, number), name) << number;
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(controlName(file, kLoaderPanel, ctl::kVersion0 + k), "Version" + std::to_string(k));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(controlName(file, kLoaderPanel, ctl::kLanguage0 + k), "Language" + std::to_string(k));

    for (const auto& [number, name] :
         {std::pair{popup::kText, "Text"}, std::pair{popup::kOk, "OK"}, std::pair{popup::kPhoto, "Photo"}})
        EXPECT_EQ(controlName(file, kInstructionsPanel, number), name) << number;
}

} // namespace
} // namespace vk::loader::ui
