#pragma once
// Texts of the function dialog, its result windows and the serial decoding panel, in the five
// languages (French, English, German, Spanish, Italian).
#include "shell/text/local_text.h"

#include <array>
#include <string_view>

namespace vk::analysis::texts {

using shell::LanguageMajorList;
using shell::LocalText;

// Operation signs and filter names of the result titles, by operation (1 to 4) or filter type (7 to
// 10); the same in every language.
inline constexpr std::array<std::string_view, 11> SigneFonc{"", "+",       "-",        "x",        "/", "",
                                                            "", "Lowpass", "Highpass", "Bandpass", ""};

// FFT weighting windows, five names per language.
extern const LanguageMajorList<5> nom_fenetre;
extern const LocalText fenetre;   // "Window"
extern const LocalText decalibr;  // "Uncalibrated channel"
extern const LocalText tit_bdt;   // "Timebases different"
extern const LocalText confir3;   // "Do you want abort ?\n"
extern const LocalText integrale; // "Integrate"
extern const LocalText PowMoy;    // "Average power"
extern const LocalText Integrat;  // "of integration"

// TraducFonction.
extern const LocalText functionTitle;   // "Type of function"
extern const LocalText yUnit;           // "Y Unity"
extern const LocalText xScale;          // "X Scale"
extern const LocalText functionLabel;   // "Function"
extern const LocalText source1;         // "Source 1"
extern const LocalText source2;         // "Source 2"
extern const LocalText curve;           // "Curve" (the source lists: "Curve 1" to "Curve 5")
extern const LocalText serialHeading;   // "RS232-weave"
extern const LocalText voltage;         // "Voltage"
extern const LocalText current;         // "Current"
extern const LocalText integrationTime; // "Integration time"

} // namespace vk::analysis::texts
