#pragma once
// The program's start-up and its run: splash, main window, status bar, tab pages, Excel panel,
// pop-up menu, configuration, tray icon, graph template, the first graph window and the connect
// question; then the event loop until the exit sequence ends it.
namespace vk::shell {

// Runs the start-up in order. Returns 0, or -1 when the resource file is missing or unusable (the
// fatal message has been shown and nothing else created). A QApplication must exist and the
// program folder must be set.
int startUp();

// startUp, then the event loop; the process's exit status.
int runVkdoran();

// Puts back the state of a run (panels discarded, tables reset): tests and the end of main.
void shutDownShell();

} // namespace vk::shell
