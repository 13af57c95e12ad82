// The Control panel's numbers are those of its panel and controls in resources/vkdoran.uir.
#include "control/panel/control_panel_ids.h"
#include "platform/ui/uir_format.h"

#include <gtest/gtest.h>
#include <string>

namespace cp = vk::control::cp;

// The test parses the resource file from the source tree and looks up the panel and its controls
// by the numbers the program's constants hold. Numbers are the only link between code and
// resource, so a renumbered control would otherwise go unnoticed until the wrong one reacted. It
// then checks two rules across the panel's controls: how the twins are drawn and which callback is
// set.
TEST(ControlPanelIds, NumbersNameTheirControls) {
    const auto parsed =
        vk::ui::loadResource(std::filesystem::path(VKDORAN_SOURCE_DIR) / "resources" / "vkdoran.uir");
    // The file is dereferenced below, so a failed load has to stop the test here, with the
    // parser's message.
    ASSERT_TRUE(parsed.file) << parsed.error;
    const auto it = parsed.file->panels.find(cp::kPanelNumber);
    ASSERT_NE(it, parsed.file->panels.end());
    const auto& panel = *it->second;
    EXPECT_EQ(panel.name, "ControlPanel");
    EXPECT_EQ(panel.callback, "AjustControl");
    auto name = [&](int number) {
        for (const auto& c : panel.controls)
            if (c.number == number) return c.name;
        // An unknown number yields a readable text, so the failure shows "(none)" against the
        // expected name.
        return std::string("(none)");
    };
    // For the four-channel rows the first and last channel are listed, so a shifted start or a
    // different spacing shows at one of the ends.
    const std::pair<int, const char*> controls[] = {
        {cp::channelSwitch(0), "Channel1"},
        {cp::channelSwitch(3), "Channel4"},
        {cp::rangeTwin(0), "RangeTwin1"},
        {cp::rangeTwin(3), "RangeTwin4"},
        {cp::range(0), "Range1"},
        {cp::range(3), "Range4"},
        {cp::coupling(0), "Coupling1"},
        {cp::coupling(3), "Coupling4"},
        {cp::bandwidth(0), "Bandwidth1"},
        {cp::bandwidth(3), "Bandwidth4"},
        {cp::TimeBaseTwin, "TimeBaseTwin"},
        {cp::TimeBase, "TimeBase"},
        {cp::TriggerSource, "TriggerSource"},
        {cp::TriggerCoupling, "TriggerCoupling"},
        {cp::TriggerMode, "TriggerMode"},
        {cp::TriggerSlope, "TriggerSlope"},
        {cp::NoiseReject, "NoiseReject"},
        {cp::Persistence, "Persistence"},
        {cp::PersistencePalette, "PersistencePalette"},
        {cp::PersistenceTime, "PersistenceTime"},
        {cp::XY, "XY"},
        {cp::XChannel, "XChannel"},
        {cp::YChannel, "YChannel"},
        {cp::MinMax, "MinMax"},
        {cp::RunStop, "RunStop"},
        {cp::Autoset, "Autoset"},
        {cp::LiveView, "LiveView"},
        {cp::Close, "Close"},
        {cp::FastTimeBaseNotice, "FastTimeBaseNotice"},
        {cp::AccumulationNotice, "AccumulationNotice"},
        {cp::channelName(0), "ChannelName1"},
        {cp::channelName(3), "ChannelName4"},
    };
    for (const auto& [number, expected] : controls)
        EXPECT_EQ(name(number), expected) << number;
    // The unlabelled twins show only their arrows: a field of 16 pixels shows no readable text.
    for (const auto& c : panel.controls)
        if (c.number == cp::TimeBaseTwin || (c.number >= cp::rangeTwin(0) && c.number <= cp::rangeTwin(3))) {
            // The range twins are matched as one span of numbers from channel 1 to channel 4,
            // which relies on their being consecutive.
            EXPECT_TRUE(c.arrowsOnly) << c.name;
        }
    // Every control that acts reaches `Controle`.
    for (const auto& c : panel.controls)
        if (c.kind != "text") {
            // Controls of kind "text" are exempt from the callback rule.
            EXPECT_EQ(c.callback, "Controle") << c.name;
        }
}
