#include "instrument/driver/catalogue_names.h"

#include "platform/text/nocase.h"

namespace vk::instrument {

bool catalogueHolds(std::string_view catalogue, std::string_view name, NameCase nameCase) {
    const auto separator = [](char c) {
        return c == ',' || c == '"' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
    };
    std::size_t i = 0;
    while (i < catalogue.size()) {
        while (i < catalogue.size() && separator(catalogue[i]))
            ++i;
        std::size_t j = i;
        while (j < catalogue.size() && !separator(catalogue[j]))
            ++j;
        const auto word = catalogue.substr(i, j - i);
        if (!word.empty() && (nameCase == NameCase::Exact ? word == name : text::equalsNoCase(word, name)))
            return true;
        i = j;
    }
    return false;
}

} // namespace vk::instrument
