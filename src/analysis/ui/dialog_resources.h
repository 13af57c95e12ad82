#pragma once
#include <filesystem>

namespace vk::analysis::glue {

// The resource file the function dialog and the serial decoding panel are loaded from: the
// shell's (the program folder's vkdoran.uir).
std::filesystem::path analysisResourceFile();

} // namespace vk::analysis::glue
