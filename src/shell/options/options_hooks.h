#pragma once
// What the Options commands ask of the main window, the Control panel, the Excel export and the
// FTP server, as replaceable calls. An empty member means that part of the program is not there:
// the notification hooks are then skipped, and the commands that need a missing part end at a
// "not yet available" stub (notYetAvailable below) that names what provides it.
#include "platform/scoped_override.h"
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::shell::options {

struct OptionsHooks {
    // Main window. Handle of `MainPanel`, the parent of the communication dialog (0: none, the
    // dialog is then a top-level panel).
    std::function<int()> mainPanel;
    // `ChangementLangue`: retitles the main window in the current language.
    std::function<void()> changementLangue;

    // Control panel (Options item 33). When the Control panel is already loaded: shows the
    // real-time window first when the live view runs, then the Control panel, and answers true;
    // false when it is not loaded.
    std::function<bool()> showLoadedControlPanel;
    // KT6333 family: loads `Control6333Panel`, titles it "Control", fills it from the instrument
    // (`LectureConfig`) and shows it as a modal pop-up.
    std::function<void()> openControl6333Panel;
    // Loads `ControlPanel` (6) as a child of the main window, titled controlPanelTitle(), sets the
    // ring sizes and fills it from the instrument (`LectureConfig`). A negative result: the
    // settings could not be read and the panel was closed again through its close handling.
    std::function<int()> loadControlPanel;
    // Shows the loaded Control panel: as an ordinary child window, or as a modal pop-up.
    std::function<void(bool modal)> showControlPanel;
    // Presses the Control panel's live-view button (control 44, commit), which starts the live view.
    std::function<void()> pressLiveViewButton;

    // Excel export (Options item 31): the Excel options panel.
    std::function<void()> excelOptions;

    // FTP server (Options item 34): (re)registers the server on its port, serving folder;
    // 0 when it runs, otherwise the failure (kept in `fTCPServer`).
    std::function<int(const std::filesystem::path& folder)> registerFtpServer;

    // The PC's own IP addresses (IPv4, dotted), for the Ethernet help text and the FTP server's
    // address; nothing when they cannot be read. Empty member: the system's list.
    std::function<std::vector<std::string>()> localAddresses;
};

// The hooks in force.
OptionsHooks& optionsHooks();

// Installs hooks for the life of this object, then puts the previous ones back.
struct ScopedOptionsHooks : ScopedOverride<OptionsHooks> {
    explicit ScopedOptionsHooks(OptionsHooks value) : ScopedOverride(optionsHooks(), std::move(value)) {}
};

// Not yet available: a command whose part of the program is not built. Notes it on standard
// error ("<what> is not available yet (provided by <providedBy>)") and returns.
void notYetAvailable(std::string_view what, std::string_view providedBy);

// The PC's addresses through the hook, or the system's list.
std::vector<std::string> pcAddresses();

} // namespace vk::shell::options
