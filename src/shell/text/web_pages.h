#pragma once
// The maker's web pages the program opens, in French (language 0) and English (every other
// language).
#include "shell/text/local_text.h"

#include <string>

namespace vk::shell::web_pages {

// Download page of the Pavona IV firmware, for instruments too old for the loader.
inline constexpr BilingualText pavonaDownload{"https://www.korval.example/fr/support/pavona-iv",
                                              "https://www.korval.example/en/support/pavona-iv"};
// Firmware page, when the program's own firmware container is missing or damaged.
inline constexpr BilingualText firmwareDownload{"https://www.korval.example/fr/support/firmware",
                                                "https://www.korval.example/en/support/firmware"};

// The maker's home page, and its support and program download pages in the language `langue`.
std::string homePage();
std::string supportPage(int langue);
std::string downloadPage(int langue);

} // namespace vk::shell::web_pages
