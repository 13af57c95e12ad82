#include "shell/text/web_pages.h"

#include "shell/text/dialog_texts.h"

namespace vk::shell::web_pages {

namespace {
constexpr std::string_view kSite = "https://www.korval.example";

std::string inLanguage(int langue, std::string_view path) {
    std::string url(kSite);
    url += '/';
    url += texts::languageCodes[static_cast<std::size_t>(languageIndex(langue))];
    url += path;
    return url;
}
} // namespace

std::string homePage() {
    return std::string(kSite) + "/";
}

std::string supportPage(int langue) {
    return inLanguage(langue, "/support");
}

std::string downloadPage(int langue) {
    return inLanguage(langue, "/support/software/vk-doran");
}

} // namespace vk::shell::web_pages
