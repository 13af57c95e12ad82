#pragma once
// Entry points of the upper parts of the program (control, analysis) and of work still to come
// that the shell calls, as replaceable calls. Each defaults to the least behaviour (nothing, or
// the failure answer); the part that brings the real one installs it at start-up through its
// install function (called by main() and by the test main of the suites that link it), and
// tests install recording ones.
#include "shell/display_ui/display_ui.h" // GestionAffichage

#include <filesystem>
#include <functional>

namespace vk::link {
class Session;
}

namespace vk::shell {

struct ShellHooks {
    // Edit command dispatcher `GestionEdition` (menu bar, item, callback data, panel).
    // Default: does nothing.
    std::function<void(int menuBar, int item, void* callbackData, int panel)> gestionEdition;
    // Help command dispatcher `GestionAide` (menu bar, item, callback data, panel).
    // Default: does nothing.
    std::function<void(int menuBar, int item, void* callbackData, int panel)> gestionAide;
    // Fetches the remote viewer's archive from the instrument into `file`; 0 or -1.
    // Default: the instrument's transfer.
    std::function<int(link::Session& session, const std::filesystem::path& file)> darvolinFileTransfer;
    // File command 8 (`CmdFileImport`) and 9 (`CmdFileExport`): the exchange with the
    // instrument's memory. Default: a "not yet available" note.
    std::function<void()> cmdFileImport;
    std::function<void()> cmdFileExport;
    // Saves and closes the Excel workbook and quits Excel. Default: does nothing.
    std::function<void()> fermetureExcel;
    // Put the control and the analysis library's state records back to their start values
    // (part of resetProgramState). Default: nothing.
    std::function<void()> resetControlState;
    std::function<void()> resetAnalysisState;
};

// The hooks in force.
ShellHooks& shellHooks();
// Every hook at its default.
ShellHooks defaultShellHooks();

// The calls through the hooks in force, under the names the rest of the shell uses.
void GestionEdition(int menuBar, int item, void* callbackData, int panel);
void GestionAide(int menuBar, int item, void* callbackData, int panel);
int DarvolinFileTransfer(link::Session& session, const std::filesystem::path& file);
void FermetureExcel();

} // namespace vk::shell
