#pragma once
// Names of files on the instrument and of their copies on the PC (pure rules, no I/O).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vk::instrument::drl9676 {

// Longest names the instrument takes: the first '.' at most at position kMaxDot (counted from
// 0) and at most kMaxLength characters; the Pavona IV line takes longer names.
struct NameLimits {
    std::size_t maxDot;
    std::size_t maxLength;
};
inline constexpr NameLimits kNameLimits{20, 24};
inline constexpr NameLimits kPavonaNameLimits{28, 32};

// The name of trace number n exported to a Quillaven handheld: "trace_NN.TRC".
std::string numeroFichierName(int n);

// The instrument's name for an uploaded PC file: on a Quillaven handheld the numbered trace name;
// otherwise the file's base name with spaces made '_', refused (nullopt) beyond the line's limits,
// and outside the Pavona IV line its part from the first '.' upper-cased. A name that could not
// stand inside a quoted command is refused too.
std::optional<std::string> uploadName(const std::filesystem::path& pcFile, bool quillaven, bool pavonaIV,
                                      int valNumFichier);

// True when the instrument's memory listing holds the name (without regard to case).
bool listingHolds(std::string_view listing, std::string_view name);

// The name up to its first '.'.
std::string_view stemOf(std::string_view name);

// The kinds of download: where the fetched file goes.
enum class DownloadKind { Trace = 0, Setup = 1, ScreenCopy = 2, Other = 3, ChosenFile = 4 };

// The PC name of a fetched file of kind 1 or 2: the stem with ".tmp" (".tmpp" on a Pavona IV),
// reduced to a safe base name; nullopt when nothing usable is left.
std::optional<std::string> stemTransferName(std::string_view instrumentName, bool pavonaIV);

} // namespace vk::instrument::drl9676
