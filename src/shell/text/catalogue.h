#pragma once
// Every text table of the program, listed so that they can be checked together. A new table is
// added to textCatalogue() in catalogue.cpp.
#include <string_view>
#include <vector>

namespace vk::shell {

enum class TextLayout { Single, TextMajor, LanguageMajor, Pair, Bilingual };

struct CatalogueTable {
    std::string_view name;
    TextLayout layout;
    // One row per item: its text in each language (five entries, two for a BilingualText).
    std::vector<std::vector<std::string_view>> rows;
};

const std::vector<CatalogueTable>& textCatalogue();

} // namespace vk::shell
