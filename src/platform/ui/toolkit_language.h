#pragma once
// The toolkit's own texts (standard buttons, file choosers, input fields) in the program's
// language: Qt's translation of its base module, as the system ships it (qtbase_<code>.qm).
#include <string_view>

namespace vk::ui {

// Speaks `code` ("fr", "de", "es", "it"; "en" and unknown codes: the toolkit's built-in English)
// from now on: the previous translation is removed and the new one installed. False when the
// system has no translation for the code (the toolkit then speaks English).
bool setToolkitLanguage(std::string_view code);

// The code installed last ("en" when none).
std::string_view toolkitLanguage();

} // namespace vk::ui
