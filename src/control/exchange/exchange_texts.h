#pragma once
// Texts of the memory-exchange dialogs, in the five languages.
#include "shell/text/local_text.h"

namespace vk::control::texts {

using shell::LocalText;

extern const LocalText fileWord; // the progress line of a multi-file transfer
extern const LocalText filesNotCopied;

inline constexpr std::string_view exportTitle = "Export";
inline constexpr std::string_view recorderWord = "Recorder";
inline constexpr std::string_view loggerWord = "Logger";
inline constexpr std::string_view allFilesWord = "*.*";

} // namespace vk::control::texts
