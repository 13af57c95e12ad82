#pragma once
// The settings kept in vkdoran.ini, as one record, with their start-up defaults.
// No UI here: the shell copies these values to and from its own tables.
#include <array>
#include <cstddef>
#include <string>

namespace vk::shell::config {

inline constexpr const char* kConfigFileName = "vkdoran.ini";

// Text fields of the file hold at most this many bytes (the old 300-byte buffers).
inline constexpr std::size_t kMaxFieldLength = 299;

inline constexpr int kColourCount = 10;
inline constexpr int kResourceCount = 4;
inline constexpr int kPaletteSize = 252;
inline constexpr int kRecentCount = 8;
inline constexpr int kLanguageCount = 5;

// Interfaces, in the order of `ressource` and of `IdRessource`.
enum Interface : int { kGpib = 0, kRs232 = 1, kEthernet = 2, kUsb = 3 };

// MainPanel placement as stored: top, left, height, width in pixels and the window zoom
// state (0 normal; otherwise the toolkit's maximised or minimised state).
struct MainGeometry {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    int zoomState = 0;
    bool operator==(const MainGeometry&) const = default;
};

// The geometry stored for a maximised or minimised main window.
inline constexpr MainGeometry kZoomedStoredGeometry{30, 10, 400, 610, 0};

struct ConfigData {
    int premInstall = 0;                               // 0: the first-start dialogue is still due
    int saveOnExit = 1;                                // 1: rewrite the whole file at exit
    std::string excelFolder;                           // working folder of the Excel export
    std::array<int, kColourCount> color{};             // DisplayColours, 0xRRGGBB
    int langue = 1;                                    // 0 French, 1 English, 2 German, 3 Spanish, 4 Italian
    int FormatDate = 0;                                // 0 dd/mm 24 h, 1 mm/dd 12 h
    int IdRessource = kRs232;                          // interface in use
    std::array<std::string, kResourceCount> ressource; // one resource string per interface
    MainGeometry main;                                 // MainPanel placement (see storedGeometry)
    std::array<int, 2> Impress{};                      // the two remembered print settings
    std::array<int, kPaletteSize> TabCol{};    // persistence palette colours; entry i has data value i
    std::array<std::string, kRecentCount> nom; // recent files "__n path", newest first, or empty

    bool operator==(const ConfigData&) const = default;
};

// The default resource string of an interface (0 to 3).
const char* defaultResource(int interfaceIndex);

// The configuration defaults: every setting except the palette and the recent files, which keep
// what they hold. The main-window geometry is not a setting and is left as it is.
void ValeurParDefaut(ConfigData& data, const std::string& defaultExcelFolder);

// A fresh record: defaults, empty palette and recent files.
ConfigData defaultConfig(const std::string& defaultExcelFolder);

} // namespace vk::shell::config
