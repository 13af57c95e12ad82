#pragma once
// Texts of the communication dialog and of the Control panel's mode question.
#include "shell/text/local_text.h"

namespace vk::shell::options::texts {

// Help of each interface (language-major: GPIB, RS-232, Ethernet, USB for each language).
extern const LanguageMajorList<4> interfaceHelp;
// Label of the address field and of the interface ring.
extern const LocalText address;
extern const LocalText communicationType;
// The Ethernet help's line of the PC's own addresses, and the entry when they cannot be read.
extern const LocalText pcAddress;
extern const LocalText noAddress;
// The oscilloscope-mode question: its title and its second line.
extern const LocalText attention;
extern const LocalText continueQuestion;

} // namespace vk::shell::options::texts
