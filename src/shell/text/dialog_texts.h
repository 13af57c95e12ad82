#pragma once
// Texts of the dialogs that the Traduc routines retitle, of the Edit commands and of the Help
// commands. The close button of every dialog says texts::quit ("Quit").
#include "shell/text/local_text.h"

#include <array>
#include <string_view>

namespace vk::shell::texts {

// Colours dialog: title, Default button, the entry selector's ten items (text-major).
extern const LocalText colourTitle;
extern const LocalText defaultButton;
extern const std::array<LocalText, 10> colourEntries;

// Excel options panel: browse, working folder, run, export, sheet file name, message line.
extern const LocalText browse;
extern const LocalText workingDirectory;
extern const LocalText runButton;
extern const LocalText exportButton;
extern const LocalText sheetName;
extern const LocalText messageLabel;

// Import and export dialogs: titles and labels; the kind lists use fileKinds.
extern const LocalText importTitle;
extern const LocalText exportTitle;
extern const LocalText waveformLabel;
extern const LocalText fileName;
extern const LocalText typeOfFiles;
extern const LocalText source;
extern const LocalText drives;
// The first two items of the source lists (front panel, memory), text-major.
extern const std::array<LocalText, 2> sourceItems;
inline constexpr std::string_view sdCard = "SDCard";
inline constexpr std::string_view pcCard = "PC-Card :";

// Insert-text dialog and trace-number dialog.
extern const LocalText insertTextTitle;
extern const LocalText numberOfFileTitle;
extern const LocalText numberOfFileText;

// Viewer windows' menu bar: menu File, items Copy, Save, Print, Exit (text-major).
extern const std::array<LocalText, 5> viewerMenu;

// Rename (Edit 27): title, question, buttons.
extern const LocalText& item_rengra;
extern const LocalText commande;
extern const LocalText okButton;
extern const LocalText annuler;

// Copy and Cut of a trace that has no file behind it (a text table, a computed trace), and of a
// trace whose file could not be copied.
extern const LocalText noTraceFile;
extern const LocalText traceCopyFailed;

// Month abbreviations of the About panel's date ("Jan" to "Dec"), the same in every language.
inline constexpr std::array<std::string_view, 12> mois{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The language codes of the manuals and web pages, in language order.
inline constexpr std::array<std::string_view, kLanguageCount> languageCodes{"fr", "en", "de", "es", "it"};

} // namespace vk::shell::texts
