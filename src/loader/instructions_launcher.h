#pragma once
// Opening the instructions document beside the loader with the desktop's viewer. The launcher
// receives an argument vector and never goes through a shell; tests install their own.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vk::loader {

using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

// The launcher in use (by default the desktop opener, started detached).
Launcher launcher();

// Installs a launcher for the life of this object.
class ScopedLauncher {
public:
    explicit ScopedLauncher(Launcher replacement);
    ~ScopedLauncher();
    ScopedLauncher(const ScopedLauncher&) = delete;
    ScopedLauncher& operator=(const ScopedLauncher&) = delete;

private:
    Launcher previous_;
};

// "Instructions.pdf" in the loader's folder.
std::filesystem::path instructionsPath();

// The Help button: opens the document; false when it could not be started.
bool openInstructions();

} // namespace vk::loader
