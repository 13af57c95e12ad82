#include "shell/help/about_date.h"

#include "shell/text/dialog_texts.h"
#include "shell/text/local_text.h"

#include <ctime>
#include <fmt/format.h>
#include <sys/stat.h>

namespace vk::shell::help {

std::string aboutDateText(int langue, int day, int month, int year) {
    if (languageIndex(langue) == kEnglish && month >= 1 && month <= 12)
        return fmt::format("{:02} {} {}", day, texts::mois[static_cast<std::size_t>(month - 1)], year);
    return fmt::format("{:02}-{:02}-{}", day, month, year);
}

std::optional<FileDate> fileDate(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    const std::time_t t = info.st_mtime;
    std::tm local{};
    if (!::localtime_r(&t, &local)) return std::nullopt;
    return FileDate{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

std::filesystem::path manualPath(const std::filesystem::path& programFolder, int langue) {
    const auto code = texts::languageCodes[static_cast<std::size_t>(languageIndex(langue))];
    return programFolder / "help" / fmt::format("VK-DORAN_{}.pdf", code);
}

} // namespace vk::shell::help
