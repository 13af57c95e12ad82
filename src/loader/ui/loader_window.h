#pragma once
// The loader's window: the main panel (panel 2 of loader.uir) and the instruction pop-up (panel 1),
// their callbacks, start-up and exit. The work itself (settings, container, boot session) is the
// loader core's; this layer shows it. UI thread only.
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "loader/boot_session.h"
#include "loader/progress_display.h"
#include "loader/serial_port.h"
#include "loader/transfer_events.h"

namespace vk::loader::ui {

// Panels of loader.uir.
inline constexpr int kInstructionsPanel = 1;
inline constexpr int kLoaderPanel = 2;

// Controls of the main panel.
namespace ctl {
inline constexpr int kModelRing = 2;
inline constexpr int kDisplaySwitch = 3;
inline constexpr int kStart = 4;
inline constexpr int kStop = 5;
inline constexpr int kQuit = 6;
inline constexpr int kProgress = 7;
inline constexpr int kElapsed = 8;
inline constexpr int kSpeed = 9;
inline constexpr int kMegabytes = 12;
inline constexpr int kProgrammingLight = 13;
inline constexpr int kErasingLight = 14;
inline constexpr int kMessages = 16;
inline constexpr int kTimer = 17;
inline constexpr int kBootLight = 18;
inline constexpr int kModelPhoto = 19;
inline constexpr int kVersion0 = 20; // 20 to 29: the ten versions
inline constexpr int kVersion3Again = 30;
inline constexpr int kLanguage0 = 32; // 32 to 36: French, English, German, Spanish, Italian
inline constexpr int kDuration = 43;
inline constexpr int kSupportAddress = 44;
inline constexpr int kHelp = 45;
} // namespace ctl

// Controls of the instruction pop-up.
namespace popup {
inline constexpr int kText = 2;
inline constexpr int kOk = 3;
inline constexpr int kPhoto = 4;
} // namespace popup

// Colours the window shows.
inline constexpr int kRed = 0xFF0000;
inline constexpr int kGreen = 0x00FF00;
inline constexpr int kBlack = 0x000000;

// Exit status when the container is missing or unreadable at start-up.
inline constexpr int kContainerErrorStatus = 1;

struct WindowOptions {
    std::filesystem::path resourceFile; // loader.uir
    std::filesystem::path iniPath;      // loader.ini
    std::filesystem::path container;    // vers.dv
    std::filesystem::path workFolder;   // where Start extracts the images; empty: the run's private folder
    std::optional<int> imageCode;       // from the command line
    // The ports Start listens on; empty: the system's serial ports and VKDORAN_LOADER_PORTS.
    std::function<std::vector<PortCandidate>()> listPorts;
    // Adjusts each session's settings before it starts (tests shorten the waits).
    std::function<void(SessionConfig&)> adjustSession;
    // Called on the UI thread once an event of the session has been shown.
    std::function<void(const LoaderEvent&)> eventShown;
};

// The files beside the program and in the per-user folder.
WindowOptions defaultWindowOptions(std::optional<int> imageCode);

// The window's own state; the loader's globals are in loaderState().
struct LoaderUi {
    WindowOptions options;
    int panel = 0;      // the main panel, 0 when none
    int popup = 0;      // the instruction pop-up while it is shown
    int generation = 0; // the session whose events are shown (0: none)
    std::optional<TransferTicker> ticker;
};
LoaderUi& loaderUi();

// Start-up: loads the main panel, applies loader.ini, the command line and the model ring, checks
// the container and shows the window. panel > 0 when the window is up; otherwise exitStatus is
// what the program ends with (the load status, or kContainerErrorStatus after the error pop-up).
struct Opening {
    int panel = 0;
    std::optional<int> exitStatus;
};
Opening openLoaderWindow(const WindowOptions& options);

// Exit: saves loader.ini, ends any session, deletes the extracted images and discards the panels.
// False when loader.ini could not be written (or no window was open).
bool closeLoaderWindow();

// Registers the callbacks that loader.uir names (done by openLoaderWindow).
void registerLoaderCallbacks();

} // namespace vk::loader::ui
