#pragma once
// Services of the shell that tests and unattended runs replace: the first-start language
// question, the launcher of the instrument's remote viewer and the Options commands.
#include "platform/scoped_override.h"
#include "shell/layout/window_rect.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vk::shell {

// Starts programs from an argument vector, never through a shell.
struct ProcessLauncher {
    // Starts `program` with `args`, detached; its process id, or nothing when it could not start.
    std::function<std::optional<std::int64_t>(const std::string& program,
                                              const std::vector<std::string>& args)>
        start;
    // Whether the process started earlier still runs.
    std::function<bool(std::int64_t pid)> running;
};

struct ShellServices {
    // The first-start language question: 0 to 4, or -1 to keep the current language.
    std::function<int()> chooseLanguage;
    ProcessLauncher launcher;
    // Opens a web page in the desktop's browser; false when it could not.
    std::function<bool(const std::string& url)> openUrl;
    // Opens a document (the manual) in the desktop's viewer for its type; false when it could not.
    std::function<bool(const std::filesystem::path& document)> openDocument;
    // Runs Options command `item` for `panel` (GestionOptions).
    std::function<void(int item, int panel)> options;
    // The screen area the main window is placed in (the platform's available area).
    std::function<layout::WindowRect()> screenArea;
};

// Options command `item` through the services.
void runOptionsCommand(int item, int panel);

ShellServices& shellServices();
// The program's own: the language panel and the system's process start.
ShellServices defaultShellServices();

// Installs services for the life of this object (unset members keep the defaults).
// `services` with every unset member at its default.
ShellServices withDefaultShellServices(ShellServices services);

struct ScopedShellServices : ScopedOverride<ShellServices> {
    explicit ScopedShellServices(ShellServices value)
        : ScopedOverride(shellServices(), withDefaultShellServices(std::move(value))) {}
};

} // namespace vk::shell
