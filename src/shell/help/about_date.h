#pragma once
// The build date shown in the About panel: "05 Mar 2021" in English, "05-03-2021" in every other
// language. A month outside 1 to 12 is written as a number in English too, never looked up.
#include <filesystem>
#include <optional>
#include <string>

namespace vk::shell::help {

std::string aboutDateText(int langue, int day, int month, int year);

struct FileDate {
    int day = 0;
    int month = 0;
    int year = 0;
};
// The local date of the file's last change; nothing when the file cannot be read.
std::optional<FileDate> fileDate(const std::filesystem::path& file);

// The manual of language `langue`: "<folder>/help/VK-DORAN_<code>.pdf".
std::filesystem::path manualPath(const std::filesystem::path& programFolder, int langue);

} // namespace vk::shell::help
