#pragma once
// The type list and default patterns of the File Open dialog.
#include <array>
#include <string>
#include <string_view>

namespace vk::shell {

// The patterns by file type, in the order of the type list (index = type of the last file opened).
inline constexpr std::array<std::string_view, 7> openPatterns{"*.trc",       "*.rec", "*.grf", "*.cfg",
                                                              "*.bmp;*.png", "*.per", "*.sfc"};

// "%s (*.trc);Recorder (*.rec);%s (*.grf);%s (*.cfg);%s (*.bmp;*.png);%s (*.per);%s (*.sfc)" with the
// words for waveform, graph, setup, screen copy, persistence and function in language langue.
std::string openTypeList(int langue);

// The default pattern for the type of the last file opened; the first one when that is out of range.
std::string_view openDefaultPattern(int lastType);

} // namespace vk::shell
