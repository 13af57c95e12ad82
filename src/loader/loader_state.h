#pragma once
// The loader's state record and the steps of start-up, Start and exit that involve no widget.
// The window calls these and shows what they return.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "loader/boot_session.h"
#include "loader/firmware_container.h"
#include "loader/image_table.h"
#include "loader/loader_settings.h"

namespace vk::loader {

struct LoaderState {
    int langue = 0;    // 0 French .. 4 Italian
    int typeScope = 0; // the image to send
    int typeLCD = 0;
    int typeCom = 1; // index into kLinkSpeeds
    std::array<std::int64_t, kImageCount> taille{};
    std::array<double, kVersionCount> vers{};
    ExtractedImages fileCode; // the extracted images, deleted with it
    double interv = 1.0;      // the progress timer's interval in seconds
    std::unique_ptr<BootSession> session;
};

// The loader's one record; reset() gives a fresh one (ending any session first).
LoaderState& loaderState();
void resetLoaderState();

// Start-up: loader.ini over the panel's defaults, then the command line, then the container.
struct Startup {
    LoaderSettings settings;
    bool iniRead = false;        // when true, apply settings.langue through the language buttons
    std::optional<TextId> error; // FichierDV or MauvaisFichierDV: show it, then end
};
Startup loaderStartup(LoaderState& state, const LoaderSettings& panelDefaults, std::optional<int> imageCode,
                      const std::filesystem::path& iniPath, const std::filesystem::path& container);

// Start, up to the pop-ups: chooses the image, extracts the container into folder and prepares
// the session (not yet listening). On error (MauvaisFichierDV) nothing is left behind.
struct StartPlan {
    std::optional<TextId> error;
    TextId linkPrompt = TextId::BranchSerie; // pop-up "Upgrade" before the ports open
    InstructionLayout instructions{};
    std::string instructionText;
    SessionConfig config;
};
StartPlan prepareStart(LoaderState& state, int ringValue, int typeLCD, const std::filesystem::path& container,
                       const std::filesystem::path& folder);

// Exit: saves loader.ini, ends any session and deletes the extracted images.
bool loaderExit(LoaderState& state, const LoaderSettings& settings, const std::filesystem::path& iniPath);

} // namespace vk::loader
