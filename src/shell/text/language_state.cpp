#include "shell/text/language_state.h"

namespace vk::shell {

namespace {
LanguageState languageRecord;
} // namespace

LanguageState& languageState() {
    return languageRecord;
}

void resetLanguageState() {
    languageRecord = LanguageState{};
}

// The language used for lookups now: `langue`, English when it is out of range.
int currentLanguage() {
    return languageIndex(languageRecord.langue);
}

} // namespace vk::shell
