#include "shell/text/language_state.h"

namespace vk::shell {

namespace {
LanguageState state;
} // namespace

LanguageState& languageState() {
    return state;
}

void resetLanguageState() {
    state = LanguageState{};
}

// The language used for lookups now: `langue`, English when it is out of range.
int currentLanguage() {
    return languageIndex(state.langue);
}

} // namespace vk::shell
