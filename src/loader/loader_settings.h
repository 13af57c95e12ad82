#pragma once
// The loader's start-up choices: the command-line image code, loader.ini (model ring index,
// display type, language), the model ring's values, and what the main window shows for a ring
// index or a language.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::loader {

inline constexpr int kRingItemCount = 13;

struct LoaderSettings {
    int ringIndex = 0; // model ring index
    int typeLCD = 0;   // display type, 0 or 1
    int langue = 0;    // 0 French .. 4 Italian
};

// loader.ini in the per-user folder.
std::filesystem::path loaderIniPath();

// The file holds three short numbers: reading stops after this many bytes.
inline constexpr std::size_t kMaxLoaderIniBytes = 4096;

// Reads "%i\n%i\n%i\n" (LF or CRLF) over the given defaults, stopping at the first value that is
// missing, not an integer or out of range (ring 0..12, display type 0..1, language 0..4).
// nullopt when the file is not a regular file or cannot be read; only its first
// kMaxLoaderIniBytes are read, and a line cut there counts as missing.
struct IniValues {
    std::optional<int> ringIndex;
    std::optional<int> typeLCD;
    std::optional<int> langue;
};
std::optional<IniValues> readLoaderIni(const std::filesystem::path& path);
// The values of the file's text (at most kMaxLoaderIniBytes of it; cut: the text was cut there).
IniValues parseLoaderIni(std::string_view text, bool cut = false);
LoaderSettings applyIni(LoaderSettings defaults, const IniValues& values);
// Writes the three lines through a temporary beside the file; false on failure.
bool writeLoaderIni(const std::filesystem::path& path, const LoaderSettings& settings);

// The image code of the command line: the first argument, an integer 0..12; anything else
// (13, text, no argument) gives nullopt.
std::optional<int> parseImageCode(const std::vector<std::string>& arguments);
std::optional<int> parseImageCode(int argc, const char* const* argv);
// Applies a code to the settings (ring index and display type from the code table).
LoaderSettings applyImageCode(LoaderSettings settings, std::optional<int> code);

// The model ring: item value per ring index. Values 0, 1 and 2 choose the image pairs 0-1, 2-3
// and 4-5 with the display type; any other value is the image itself.
int ringValue(int ringIndex);
// typeScope for a ring value and display type.
int imageFor(int ringValue, int typeLCD);

// What the main window shows after a model-ring change.
struct RingView {
    bool displaySwitchVisible;
    std::string durationText; // "Duration : 4-5 min."
    int photo;
};
RingView ringView(int ringIndex, int langue);

// What the main window shows after a language change.
struct LanguageView {
    int activeButton; // language button 0..4 (the others are off)
    std::string supportAddress;
    std::string quitLabel;
};
LanguageView languageView(int langue);

// "v1.07"
std::string versionText(double version);

} // namespace vk::loader
