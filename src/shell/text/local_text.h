#pragma once
// Text tables of the user interface. Every text the program shows comes from a table indexed by
// the language index `langue` (0 French, 1 English, 2 German, 3 Spanish, 4 Italian).
//
// Four shapes exist:
//  - LocalText: one text in the five languages;
//  - text-major lists: an array of LocalText rows, item r in language l is row r, entry l
//    (flat entry 5*r + l);
//  - language-major lists: the n items of one language are consecutive, item r in language l is
//    flat entry n*l + r;
//  - pair tables: two texts per language, flat entries 2*l and 2*l + 1 (No then Yes; off then on);
//  - BilingualText: French for language 0, English for every other language.
// A language index outside 0 to 4 reads as English, so no lookup ever leaves its table.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace vk::shell {

inline constexpr int kLanguageCount = 5;
inline constexpr int kFrench = 0;
inline constexpr int kEnglish = 1;
inline constexpr int kGerman = 2;
inline constexpr int kSpanish = 3;
inline constexpr int kItalian = 4;

// The index actually used for a lookup: langue itself when it is 0 to 4, English otherwise.
constexpr int languageIndex(int langue) {
    return langue >= 0 && langue < kLanguageCount ? langue : kEnglish;
}

// The language the shell speaks now (see language_state.h).
int currentLanguage();

struct LocalText {
    std::array<std::string_view, kLanguageCount> entries; // French, English, German, Spanish, Italian

    constexpr std::string_view in(int langue) const {
        return entries[static_cast<std::size_t>(languageIndex(langue))];
    }
    // The text in the current language of the shell.
    std::string_view shown() const { return in(currentLanguage()); }
};

// Item r of a text-major list in language langue (flat entry 5*r + langue).
constexpr std::string_view textMajorItem(std::span<const LocalText> list, std::size_t r, int langue) {
    return list[r].in(langue);
}

template <std::size_t N> struct LanguageMajorList {
    static constexpr std::size_t itemCount = N;
    std::array<std::string_view, kLanguageCount * N> entries;

    constexpr std::string_view item(std::size_t r, int langue) const {
        return entries[N * static_cast<std::size_t>(languageIndex(langue)) + r];
    }
    std::string_view shown(std::size_t r) const { return item(r, currentLanguage()); }
};

struct PairTable {
    std::array<std::string_view, 2 * kLanguageCount> entries;

    constexpr std::string_view first(int langue) const {
        return entries[2 * static_cast<std::size_t>(languageIndex(langue))];
    }
    constexpr std::string_view second(int langue) const {
        return entries[2 * static_cast<std::size_t>(languageIndex(langue)) + 1];
    }
    std::string_view shownFirst() const { return first(currentLanguage()); }
    std::string_view shownSecond() const { return second(currentLanguage()); }
};

struct BilingualText {
    std::string_view french;
    std::string_view english;

    constexpr std::string_view in(int langue) const { return langue == kFrench ? french : english; }
    std::string_view shown() const { return in(currentLanguage()); }
};

} // namespace vk::shell
