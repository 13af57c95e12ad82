#pragma once
// The trace clipboard: a copy of the backing file of the trace copied last. A new copy replaces it
// only once it is written whole, so a failed copy leaves the previous one in place.
#include <filesystem>

namespace vk::shell::edit {

enum class ClipboardCopy { Copied, NoSource, Failed };

// Copies `source` to `clipboard` through a temporary beside it and a rename.
ClipboardCopy copyToTraceClipboard(const std::filesystem::path& source,
                                   const std::filesystem::path& clipboard);

} // namespace vk::shell::edit
