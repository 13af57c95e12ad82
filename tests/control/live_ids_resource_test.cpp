// The real-time window's panel and control numbers are those of resources/vkdoran.uir, checked by
// the names the file gives them.
#include "control/live/live_ids.h"
#include "platform/ui/uir_format.h"
#include "shell/state/ui_ids.h"

#include <gtest/gtest.h>
#include <string>

namespace vk {
namespace {

// Code addresses controls by number, and a renumbered resource would still load, so each number is
// looked up and its name compared.
TEST(LiveIds, NumbersNameTheirPanelAndControls) {
    const auto parsed =
        ui::loadResource(std::filesystem::path(VKDORAN_SOURCE_DIR) / "resources" / shell::kResourceFileName);
    ASSERT_TRUE(parsed.file) << parsed.error;
    const auto it = parsed.file->panels.find(shell::panel_number::RealTimePanel);
    ASSERT_NE(it, parsed.file->panels.end());
    EXPECT_EQ(it->second->name, "RealTimePanel");
    namespace rt = control::live::rt;
    // The sums check that related controls are numbered in a row. Channel titles are four apart:
    // for channel 4 the offset is 4 * 3, and 3 more reaches its DY readout.
    const std::pair<int, const char*> cases[] = {
        {rt::TriggerArrow, "TriggerArrow"},
        {rt::XFrame, "XReadoutFrame"},
        {rt::FirstChannelFrame, "Ch1ReadoutFrame"},
        {rt::ReadoutX1, "ReadoutX1"},
        {rt::ReadoutX1 + 3, "ReadoutInvDX"},
        {rt::FirstChannelTitle, "Ch1ReadoutTitle"},
        {rt::FirstChannelTitle + 4 * 3 + 3, "Ch4ReadoutDY"},
        {rt::Graph, "LiveGraph"},
        {rt::ControlButton, "ShowControlPanel"},
        {rt::FirstXMarker, "Ch1XMarker"},
        {rt::FirstGroundMarker + 3, "Ch4GroundMarker"},
    };
    for (const auto& [number, name] : cases) {
        // A number that the panel does not have leaves this text, so the failure shows "(none)"
        // beside the expected name and the number.
        std::string found = "(none)";
        for (const auto& control : it->second->controls)
            if (control.number == number) found = control.name;
        EXPECT_EQ(found, name) << number;
    }
}

} // namespace
} // namespace vk
