#pragma once
// Panel, control and menu numbers of resources/vkdoran.uir that the shell uses.
namespace vk::shell {

namespace panel_number {
inline constexpr int ColoursPanel = 3;
inline constexpr int CommunicationPanel = 4;
inline constexpr int ControlPanel = 6;
inline constexpr int StatusBarPanel = 9;
inline constexpr int ExcelPanel = 11;
inline constexpr int TraceNumberPanel = 12;
inline constexpr int GraphTemplatePanel = 15;
inline constexpr int LanguagePanel = 18;
inline constexpr int InsertTextPanel = 19;
inline constexpr int SplashPanel = 20;
inline constexpr int SaveTracesPanel = 23;
inline constexpr int RealTimePanel = 26;
inline constexpr int MainPanel = 28;
} // namespace panel_number

inline constexpr int kGraphContextMenuBar = 3;
inline constexpr const char* kResourceFileName = "vkdoran.uir";
inline constexpr const char* kTrayIconFileName = "vkdoran.ico";

// MainPanel
namespace main_panel {
inline constexpr int Tabs = 2;
inline constexpr int CommentIndicator = 3; // copied next to the legend lines of the scales strip
} // namespace main_panel

// Tab pages of MainPanel control 2, in page order (PanelTab).
namespace tab_page {
inline constexpr int File = 0;
inline constexpr int Edit = 1;
inline constexpr int Options = 2;
inline constexpr int Display = 3;
inline constexpr int Help = 4;
} // namespace tab_page

// The full-width decoration of each tab page, in page order.
inline constexpr int kTabBackdrops[5] = {20, 26, 23, 30, 8};

namespace splash {
inline constexpr int BuildDate = 2;
inline constexpr int StartingText = 4;
inline constexpr int CloseButton = 5;
inline constexpr int HomeLink = 6;
inline constexpr int SupportLink = 7;
inline constexpr int Version = 9;
} // namespace splash

namespace colours_panel {
inline constexpr int Ok = 2;
inline constexpr int Cancel = 3;
inline constexpr int Default = 4;
inline constexpr int Entry = 5;  // entry selector, values 0 to 9
inline constexpr int Colour = 6; // the selected entry's colour
} // namespace colours_panel

namespace insert_text_panel {
inline constexpr int Remove = 2;
inline constexpr int Ok = 3;
inline constexpr int Text = 4;
inline constexpr int Down = 5;
inline constexpr int Up = 6;
inline constexpr int Right = 7;
inline constexpr int Left = 8;
} // namespace insert_text_panel

namespace edit_tab {
inline constexpr int Cut = 2;
inline constexpr int Copy = 3;
inline constexpr int Paste = 4;
inline constexpr int Delete = 5;
inline constexpr int Text1 = 6; // text buttons 6, 7, 8
inline constexpr int Text3 = 8;
inline constexpr int CopyWindow = 9;
inline constexpr int CopyMain = 10;   // switch: button 9 copies the main window
inline constexpr int CopyActive = 11; // switch: button 9 copies the active window
inline constexpr int Rename = 12;
inline constexpr int SwitchFrame = 20;
inline constexpr int FirstBackground = 22;
inline constexpr int LastBackground = 26;
} // namespace edit_tab

namespace help_tab {
inline constexpr int Manual = 2;
inline constexpr int WebPage = 3;
inline constexpr int About = 4;
inline constexpr int FirstBackground = 8;
inline constexpr int LastBackground = 9;
} // namespace help_tab

namespace file_tab {
inline constexpr int New = 2;
inline constexpr int Open = 3;
inline constexpr int Recent = 4;
inline constexpr int Save = 5;
inline constexpr int Close = 6;
inline constexpr int Import = 7;
inline constexpr int Export = 8;
inline constexpr int Print = 9;
inline constexpr int FirstBackground = 17;
inline constexpr int LastBackground = 20;
} // namespace file_tab

// The Options tab page: see shell/options/options_tab.h.

namespace display_tab {
inline constexpr int WindowSelector = 13;
} // namespace display_tab

namespace status_bar {
inline constexpr int ConnectSwitch = 2;
inline constexpr int Interface = 3;
inline constexpr int ConnectionText = 4;
inline constexpr int ControlButton = 5;
inline constexpr int RemoteViewer = 6;
} // namespace status_bar

namespace graph_window {
inline constexpr int Graph = 2;
inline constexpr int FirstMarker = 3; // markers of trace slots 0 to 4: controls 3 to 7
inline constexpr int LastMarker = 7;
} // namespace graph_window

namespace save_traces {
inline constexpr int Heading = 4;
inline constexpr int FirstTrace = 5; // traces 1 to 5: controls 5 to 9
inline constexpr int AllTraces = 10;
inline constexpr int Format = 11;
} // namespace save_traces

// Command ids of the File, Edit and Help dispatchers (Options, Display and Window ids: see
// shell/options/gestion_options.h, shell/display/display_commands.h and shell/layout/arrange.h).
namespace cmd {
inline constexpr int FileNew = 3;
inline constexpr int FileOpen = 4;
inline constexpr int FileSave = 5;
inline constexpr int FileClose = 6;
inline constexpr int FileImport = 8;
inline constexpr int FileExport = 9;
inline constexpr int FilePrint = 11;
inline constexpr int FileQuit = 14;
inline constexpr int EditCut = 16;
inline constexpr int EditCopy = 17;
inline constexpr int EditPaste = 18;
inline constexpr int EditDelete = 19;
inline constexpr int EditText1 = 21;
inline constexpr int EditText3 = 23;
inline constexpr int EditCopyScreen = 25;
inline constexpr int EditCopyWindow = 26;
inline constexpr int EditRename = 27;
inline constexpr int HelpManual = 67;
inline constexpr int HelpWebPage = 69;
inline constexpr int HelpAbout = 71;
} // namespace cmd

// The live-view button of the Control panel.
inline constexpr int kControlLiveButton = 44;

} // namespace vk::shell
