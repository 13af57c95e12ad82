#pragma once
// The numbered error messages: 37 rows (message 0 to 36) in the five languages, and the word for
// "Error" of their titles.
#include "platform/message_numbers.h"
#include "shell/text/local_text.h"

#include <array>

namespace vk::shell {

inline constexpr int kErrorMessageCount = msg::Count;

extern const std::array<LocalText, kErrorMessageCount> erreur;
extern const LocalText titre_erreur;

} // namespace vk::shell
