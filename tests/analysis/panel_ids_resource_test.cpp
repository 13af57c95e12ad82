// The panel and control numbers of the function dialog, the serial decoding panel, the screen-copy
// panel and the trace-number popup are those of resources/vkdoran.uir, checked by the names the
// file gives them.
#include "analysis/ui/analysis_ids.h"
#include "instrument/screen_copy/screen_drawing.h"
#include "platform/ui/uir_format.h"
#include "shell/numero_fichier/numero_fichier.h"
#include "shell/state/ui_ids.h"

#include <gtest/gtest.h>
#include <string>

namespace vk {
namespace {

// Loads the interface resource file and checks that the numeric ids compiled into the program
// still point at the intended panels and controls. Each case pairs a panel and control number with
// the names expected for them. The loop finds the panel by number, compares its name, then
// searches its controls for the number and compares that name too. Renumbering either the resource
// or the constants alone makes a case fail.
TEST(PanelIds, NumbersNameTheirPanelsAndControls) {
    const auto parsed =
        ui::loadResource(std::filesystem::path(VKDORAN_SOURCE_DIR) / "resources" / shell::kResourceFileName);
    // Fatal, because the loop below dereferences parsed.file; the loader's error text becomes the
    // message.
    ASSERT_TRUE(parsed.file) << parsed.error;
    struct Case {
        int panel;
        const char* panelName;
        int control; // 0: the panel only
        const char* controlName;
    };
    namespace a = analysis::ids;
    namespace sp = instrument::screen_panel;
    namespace tn = shell::trace_number_panel;
    const Case cases[] = {
        {a::FunctionPanel, "FunctionPanel", a::function_panel::Ok, "Ok"},
        {a::FunctionPanel, "FunctionPanel", a::function_panel::Cancel, "Cancel"},
        {a::FunctionPanel, "FunctionPanel", a::function_panel::Tabs, "Pages"},
        {a::SerialDecodePanel, "SerialDecodePanel", a::serial_panel::Close, "Close"},
        {a::SerialDecodePanel, "SerialDecodePanel", a::serial_panel::Text, "Text"},
        {a::SerialDecodePanel, "SerialDecodePanel", a::serial_panel::Hex, "Hex"},
        {sp::kPanel, "ScreenCopyPanel", sp::kGraph, "ScreenGraph"},
        {sp::kPanel, "ScreenCopyPanel", sp::kFirstOffScreenMark, "Ch1OffScreen"},
        {sp::kPanel, "ScreenCopyPanel", sp::kFirstLegend, "Ch1Scale"},
        {sp::kPanel, "ScreenCopyPanel", sp::kFirstOnScreenMark, "Ch1Mark"},
        {shell::panel_number::TraceNumberPanel, "TraceNumberPanel", tn::Number, "Number"},
        {shell::panel_number::TraceNumberPanel, "TraceNumberPanel", tn::Ok, "Ok"},
        {shell::panel_number::TraceNumberPanel, "TraceNumberPanel", tn::Cancel, "Cancel"},
        {shell::panel_number::TraceNumberPanel, "TraceNumberPanel", tn::FileName, "FileName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.panelName) + "/" + c.controlName);
        const auto it = parsed.file->panels.find(c.panel);
        // Stops the whole test when a panel is missing, since the iterator is dereferenced next.
        ASSERT_NE(it, parsed.file->panels.end());
        EXPECT_EQ(it->second->name, c.panelName);
        // Stays "(none)" when no control has the number, so the failure shows a missing control
        // apart from a wrongly named one.
        std::string found = "(none)";
        for (const auto& control : it->second->controls)
            if (control.number == c.control) found = control.name;
        EXPECT_EQ(found, c.controlName);
    }
}

} // namespace
} // namespace vk
