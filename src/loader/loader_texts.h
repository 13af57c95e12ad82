#pragma once
// The loader's texts in its five languages (0 French, 1 English, 2 German, 3 Spanish, 4 Italian)
// and the fixed texts that every language shares.
#include <string>
#include <string_view>

namespace vk::loader {

inline constexpr int kLanguageCount = 5;

enum class TextId {
    FichierDV,        // container missing
    MauvaisFichierDV, // container unreadable or inconsistent
    Erreur,           // title of the error pop-ups
    duree,            // start of the duration text
    Quitter,          // label of the Quit button ("__" marks the mnemonic)
    BranchUSB,
    BranchSerie,
    BranchScope,
    BranchScope2,
    BranchScope3,
    BranchScope4,
    Instruc,
    Instruc2,
    Instruc3,
    ErreurCOM,
    ErreurBoot,
    ErreurModel,
    ErreurTransfert,
};

// A language index outside 0..4 reads as English.
std::string_view text(TextId id, int langue);

// The support e-mail address shown for a language (one for French, one for the others).
std::string_view supportAddress(int langue);

// Texts that are the same in every language.
namespace fixed {
inline constexpr std::string_view kTitleFormat = "Loader for KORVAL oscilloscopes v{:.1f}";
inline constexpr double kLoaderVersion = 3.1;
inline constexpr std::string_view kUpgradeTitle = "Upgrade";
inline constexpr std::string_view kBootOff = "Boot : Off";
inline constexpr std::string_view kErasing = "Erasing FLASH ...\n\n";
inline constexpr std::string_view kProgramming = "Programming FLASH ...\n\n";
inline constexpr std::string_view kSuccess = "Operation successfull ...\n";
inline constexpr std::string_view kMegabytesLabel = "MBytes";
inline constexpr std::string_view kElapsedZero = "00:00";
} // namespace fixed

// "Loader for KORVAL oscilloscopes v3.1"
std::string windowTitle();
// "Boot : On - <port> detected"; the port name stands where the COM number stood.
std::string bootOnText(std::string_view portName);

} // namespace vk::loader
