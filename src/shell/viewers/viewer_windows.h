#pragma once
// What the image and setup viewers share: loading a viewer panel at its cascade place, and
// marking the file it shows as the program's own.
#include "shell/viewers/viewers.h"

#include <filesystem>

namespace vk::shell::viewers {

// Loads panel `number` top-level at top 80 + 20 x (nbBMP mod 20), left 80 + 20 x (nbBMP mod 40),
// counts it in nbBMP and puts path into its control 2. Returns the panel or a negative status.
int loadViewer(int number, const std::filesystem::path& path, ViewerFile owner);

// "%s : %s": the word and the path, case kept.
void titleWithPath(int panel, std::string_view word, const std::filesystem::path& path);

} // namespace vk::shell::viewers
