// Every panel, control and menu-bar number the shell names is the one of that panel, control or
// menu bar in resources/vkdoran.uir, checked by the names the file gives them.
#include "platform/ui/uir_format.h"
#include "shell/numero_fichier/numero_fichier.h"
#include "shell/opener/choice_dialogs.h"
#include "shell/options/communication_dialog.h"
#include "shell/options/options_tab.h"
#include "shell/state/ui_ids.h"

#include <gtest/gtest.h>
#include <string>

namespace vk::shell {
namespace {

namespace opt = options;

// Loads the resource file for the tests below. A parse failure is recorded with the loader's own
// message and a null pointer is returned; EXPECT is used because ASSERT cannot leave a function
// that returns a value, so the callers assert the result. The pointers given out by the lookups
// below point into this object, so the caller has to keep it alive while using them.
std::shared_ptr<const ui::ResourceFile> resourceFile() {
    // The path starts from the source folder fixed at build time, so the test does not depend on
    // the folder it is run from.
    const auto parsed =
        ui::loadResource(std::filesystem::path(VKDORAN_SOURCE_DIR) / "resources" / kResourceFileName);
    EXPECT_TRUE(parsed.file) << parsed.error;
    return parsed.file;
}

// Finds a panel by its name because the numbers are what is being tested; a lookup by number would
// take the answer for granted. Gives null if no panel has the name. The result is still owned by
// the file.
const ui::PanelDef* panelNamed(const ui::ResourceFile& file, const std::string& name) {
    for (const auto& [number, panel] : file.panels)
        if (panel->name == name) return panel.get();
    return nullptr;
}

// The panel of a tab page of MainPanel's tab control, by its position.
const ui::PanelDef* tabPage(const ui::ResourceFile& file, int page) {
    const ui::PanelDef* main = panelNamed(file, "MainPanel");
    if (!main) return nullptr;
    // Two conditions must hold together: the control is the tab control, and the page position,
    // counted from 0, lies within its pages. A position past the last page therefore ends in the
    // null below instead of an access outside the list.
    for (const auto& c : main->controls)
        if (c.number == main_panel::Tabs && page < static_cast<int>(c.pages.size()))
            return c.pages[static_cast<std::size_t>(page)].panel.get();
    return nullptr;
}

// Gives the control's name, or a text in brackets when the panel or the control is missing. No
// expected name looks like that, so the comparison fails and the output tells which of the two was
// not found.
std::string controlName(const ui::PanelDef* panel, int number) {
    // Accepting null here lets the case table be built from lookups that may fail, without a check
    // on each row.
    if (!panel) return "(no panel)";
    for (const auto& c : panel->controls)
        if (c.number == number) return c.name;
    return "(no control " + std::to_string(number) + ")";
}

// Compares two independent sources: the numbers are the shell's constants, the names come from the
// resource file. Renumbering a panel on one side alone makes the test fail.
TEST(UiIds, PanelNumbersNameTheirPanels) {
    const auto file = resourceFile();
    ASSERT_TRUE(file);
    const std::pair<int, const char*> panels[] = {
        {panel_number::CommunicationPanel, "CommunicationPanel"},
        {panel_number::StatusBarPanel, "StatusBarPanel"},
        {panel_number::ExcelPanel, "ExcelPanel"},
        {panel_number::GraphTemplatePanel, "GraphTemplatePanel"},
        {panel_number::LanguagePanel, "LanguagePanel"},
        {panel_number::ColoursPanel, "ColoursPanel"},
        {panel_number::InsertTextPanel, "InsertTextPanel"},
        {panel_number::TraceNumberPanel, "TraceNumberPanel"},
        {panel_number::SplashPanel, "SplashPanel"},
        {panel_number::SaveTracesPanel, "SaveTracesPanel"},
        {panel_number::ImageViewerPanel, "ImageViewerPanel"},
        {panel_number::SetupViewerPanel, "SetupViewerPanel"},
        {panel_number::MainPanel, "MainPanel"},
        {files::channel_choice::Panel, "ChannelChoicePanel"},
        {files::column_choice::Panel, "ColumnChoicePanel"},
    };
    for (const auto& [number, name] : panels) {
        const auto it = file->panels.find(number);
        // The iterator is used on the next line, so a missing number has to stop the test here;
        // the message gives the panel that was expected.
        ASSERT_NE(it, file->panels.end()) << name;
        EXPECT_EQ(it->second->name, name) << number;
    }
    // Panels of parts still to come are not in the file yet; when they are, they carry these numbers.
    for (const auto& [number, name] : {std::pair{panel_number::ControlPanel, "ControlPanel"},
                                       std::pair{panel_number::RealTimePanel, "RealTimePanel"}}) {
        const auto it = file->panels.find(number);
        // An absent number is accepted for these two panels, but a number that is present must
        // belong to the right one, so another panel cannot take it unnoticed.
        if (it != file->panels.end()) {
            EXPECT_EQ(it->second->name, name) << number;
        }
    }
    // The presence of the menu bar is asserted before at() is called, because at() throws on a
    // missing key and the test would end with an exception instead of a clear failure.
    ASSERT_TRUE(file->menuBars.count(kGraphContextMenuBar));
    EXPECT_EQ(file->menuBars.at(kGraphContextMenuBar).name, "GraphContextMenu");
    ASSERT_TRUE(file->menuBars.count(kViewerMenuBar));
    EXPECT_EQ(file->menuBars.at(kViewerMenuBar).name, "ViewerMenu");
    // Both viewer windows use the same menu bar. Their panel numbers were found in the loop above,
    // so at() has an entry to return.
    EXPECT_EQ(file->panels.at(panel_number::ImageViewerPanel)->menuBar, kViewerMenuBar);
    EXPECT_EQ(file->panels.at(panel_number::SetupViewerPanel)->menuBar, kViewerMenuBar);
}

// Does for controls what the test above does for panels. Control numbers are looked up within one
// panel, so each row carries its panel along with the constant and the expected name.
TEST(UiIds, ControlNumbersNameTheirControls) {
    const auto file = resourceFile();
    ASSERT_TRUE(file);
    const auto panel = [&](const char* name) { return panelNamed(*file, name); };
    // Tab pages are reached by their position in the main window's tab control rather than by a
    // panel name, so these rows also depend on the order of the pages.
    const ui::PanelDef* fileTab = tabPage(*file, tab_page::File);
    const ui::PanelDef* optionsTab = tabPage(*file, tab_page::Options);
    const ui::PanelDef* displayTab = tabPage(*file, tab_page::Display);
    struct Case {
        const ui::PanelDef* panel;
        int control;
        const char* name;
    };
    // The last column is the name written in the resource file, which can differ from the
    // constant: help_tab::Manual is "Search" there and help_tab::WebPage is "Download". Rows with
    // First and Last constants check just the two ends of a range, such as Marker1 and Marker5.
    // ShownFile appears twice because one constant serves both viewer panels and has to be right
    // in each.
    const Case cases[] = {
        {panel("MainPanel"), main_panel::Tabs, "Tabs"},
        {panel("MainPanel"), main_panel::CommentIndicator, "CommentIndicator"},
        {panel("SplashPanel"), splash::BuildDate, "BuildDate"},
        {panel("SplashPanel"), splash::Version, "VersionText"},
        {panel("SplashPanel"), splash::StartingText, "StartingText"},
        {panel("SplashPanel"), splash::CloseButton, "CloseButton"},
        {panel("SplashPanel"), splash::HomeLink, "HomeLink"},
        {panel("SplashPanel"), splash::SupportLink, "SupportLink"},
        {panel("ColoursPanel"), colours_panel::Ok, "Ok"},
        {panel("ColoursPanel"), colours_panel::Cancel, "Cancel"},
        {panel("ColoursPanel"), colours_panel::Default, "Default"},
        {panel("ColoursPanel"), colours_panel::Entry, "Entry"},
        {panel("ColoursPanel"), colours_panel::Colour, "Colour"},
        {panel("InsertTextPanel"), insert_text_panel::Remove, "Remove"},
        {panel("InsertTextPanel"), insert_text_panel::Ok, "Ok"},
        {panel("InsertTextPanel"), insert_text_panel::Text, "Text"},
        {panel("InsertTextPanel"), insert_text_panel::Down, "Down"},
        {panel("InsertTextPanel"), insert_text_panel::Up, "Up"},
        {panel("InsertTextPanel"), insert_text_panel::Right, "Right"},
        {panel("InsertTextPanel"), insert_text_panel::Left, "Left"},
        {panel("TraceNumberPanel"), trace_number_panel::Prompt, "Prompt"},
        {tabPage(*file, tab_page::Edit), edit_tab::Cut, "Cut"},
        {tabPage(*file, tab_page::Edit), edit_tab::CopyWindow, "CopyWindowButton"},
        {tabPage(*file, tab_page::Edit), edit_tab::CopyMain, "CopyMain"},
        {tabPage(*file, tab_page::Edit), edit_tab::CopyActive, "CopyActive"},
        {tabPage(*file, tab_page::Edit), edit_tab::Rename, "Rename"},
        {tabPage(*file, tab_page::Edit), edit_tab::SwitchFrame, "CopyChoiceFrame"},
        {tabPage(*file, tab_page::Edit), edit_tab::FirstBackground, "Area22"},
        {tabPage(*file, tab_page::Edit), edit_tab::LastBackground, "Backdrop"},
        {tabPage(*file, tab_page::Help), help_tab::Manual, "Search"},
        {tabPage(*file, tab_page::Help), help_tab::WebPage, "Download"},
        {tabPage(*file, tab_page::Help), help_tab::About, "About..."},
        {tabPage(*file, tab_page::Help), help_tab::LastBackground, "Area9"},
        {fileTab, file_tab::New, "New"},
        {fileTab, file_tab::Open, "Open"},
        {fileTab, file_tab::Recent, "RecentFiles"},
        {fileTab, file_tab::Save, "Save"},
        {fileTab, file_tab::Close, "Close"},
        {fileTab, file_tab::Import, "Import"},
        {fileTab, file_tab::Export, "Export"},
        {fileTab, file_tab::Print, "Print"},
        {fileTab, file_tab::FirstBackground, "Area17"},
        {fileTab, file_tab::LastBackground, "Backdrop"},
        {fileTab, kTabBackdrops[tab_page::File], "Backdrop"},
        {tabPage(*file, tab_page::Edit), kTabBackdrops[tab_page::Edit], "Backdrop"},
        {optionsTab, kTabBackdrops[tab_page::Options], "Backdrop"},
        {displayTab, kTabBackdrops[tab_page::Display], "Backdrop"},
        {tabPage(*file, tab_page::Help), kTabBackdrops[tab_page::Help], "Backdrop"},
        {optionsTab, opt::kTabCommunication, "Communication"},
        {optionsTab, opt::kTabExcel, "Excel"},
        {optionsTab, opt::kTabControl, "Control"},
        {optionsTab, opt::kTabFtpServer, "FtpServer"},
        {optionsTab, opt::kTabFtpServerLabel, "Label26"},
        {optionsTab, opt::kTabEuropean, "European"},
        {optionsTab, opt::kTabAmerican, "American"},
        {optionsTab, opt::kTabLanguage, "LanguageRing"},
        {optionsTab, opt::kTabFlag, "LanguageFlag"},
        {optionsTab, opt::kTabSaveSwitch, "SaveOnExit"},
        {optionsTab, opt::kTabDateFrame, "DateFrame"},
        {optionsTab, opt::kTabFirstBackground, "Area19"},
        {optionsTab, opt::kTabLastBackground, "Area24"},
        {displayTab, display_tab::WindowSelector, "WindowSelector"},
        {panel("StatusBarPanel"), status_bar::ConnectSwitch, "ConnectSwitch"},
        {panel("StatusBarPanel"), status_bar::Interface, "Interface"},
        {panel("StatusBarPanel"), status_bar::ConnectionText, "ConnectionText"},
        {panel("StatusBarPanel"), status_bar::ControlButton, "ControlButton"},
        {panel("StatusBarPanel"), status_bar::RemoteViewer, "RemoteViewer"},
        {panel("GraphTemplatePanel"), graph_window::Graph, "Graph"},
        {panel("GraphTemplatePanel"), graph_window::FirstMarker, "Marker1"},
        {panel("GraphTemplatePanel"), graph_window::LastMarker, "Marker5"},
        {panel("SaveTracesPanel"), save_traces::Heading, "Heading"},
        {panel("SaveTracesPanel"), save_traces::FirstTrace, "Trace1"},
        {panel("SaveTracesPanel"), save_traces::AllTraces, "AllTraces"},
        {panel("SaveTracesPanel"), save_traces::Format, "Format"},
        {panel("CommunicationPanel"), opt::kComConnect, "Connect"},
        {panel("CommunicationPanel"), opt::kComConnectControl, "ConnectAndControl"},
        {panel("CommunicationPanel"), opt::kComClose, "Close"},
        {panel("CommunicationPanel"), opt::kComInterface, "Interface"},
        {panel("CommunicationPanel"), opt::kComHelp, "Help"},
        {panel("CommunicationPanel"), opt::kComAddress, "Address1"},
        {panel("CommunicationPanel"), opt::kComAddressLast, "Address4"},
        {panel("ImageViewerPanel"), viewer::ShownFile, "ShownFile"},
        {panel("ImageViewerPanel"), viewer::Picture, "Picture"},
        {panel("SetupViewerPanel"), viewer::ShownFile, "ShownFile"},
        {panel("ChannelChoicePanel"), files::channel_choice::Ok, "Ok"},
        {panel("ChannelChoicePanel"), files::channel_choice::List, "Channels"},
        {panel("ColumnChoicePanel"), files::column_choice::Ok, "Ok"},
        {panel("ColumnChoicePanel"), files::column_choice::List, "Columns"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports all the wrong rows; the
    // control number is printed to help find the row.
    for (const Case& c : cases)
        EXPECT_EQ(controlName(c.panel, c.control), c.name) << c.control;
}

} // namespace
} // namespace vk::shell
