#pragma once
// Texts of the workbook export, in the five languages.
#include "shell/text/local_text.h"

namespace vk::analysis::excel::texts {

using shell::LocalText;
using shell::PairTable;

extern const LocalText travail;       // "Working Directory"
extern const LocalText messag_pret;   // "EXCEL Ready !\n"
extern const LocalText titre_feuille; // "EXCEL Sheet"
extern const LocalText messag_ecras;  // "Sheet already exist !    Overwrite Data ?\n"
extern const PairTable cmdOui;        // No, Yes
extern const LocalText messag_mifo;   // "Format the sheet...\n"
extern const LocalText messag_fin;    // "Sheet ready.\n"
extern const LocalText attendre;      // "Please wait ..."
extern const LocalText extension;     // "Waveform"
extern const LocalText defauts;       // "Fault"
extern const LocalText date;          // "Date "
extern const LocalText decalibr;      // "Uncalibrated channel"

} // namespace vk::analysis::excel::texts
