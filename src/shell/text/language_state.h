#pragma once
// The shell's language state: `langue`, the index of the language the user interface speaks.
// English (1) until the configuration or the Options command sets it.
#include "shell/text/local_text.h"

namespace vk::shell {

struct LanguageState {
    int langue = kEnglish;
};

LanguageState& languageState();
void resetLanguageState();

} // namespace vk::shell
