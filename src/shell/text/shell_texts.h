#pragma once
// Texts of the start-up, the exit, the main window and the File commands.
#include "shell/text/local_text.h"

#include <array>
#include <string_view>

namespace vk::shell::texts {

// Same in every language.
inline constexpr std::string_view programTitle = "VK-DORAN version 6.3";
inline constexpr std::string_view fatalTitle = "ERROR";
inline constexpr std::string_view fatalMissingResources =
    "FATAL RUNTIME ERROR\n\nFile VKDORAN.UIR not found !\n";
inline constexpr std::string_view recorderWord = "Recorder";

// Button words of the two-button questions: No, then Yes.
extern const PairTable noYes;

// Tray item, exit question title.
extern const LocalText quit;
extern const LocalText communicationTitle;
extern const LocalText connectQuestion;
extern const LocalText quitQuestion;

// The remote viewer fetched from an Ethernet instrument: the question asked before it runs, with
// "{}" for the instrument's address.
inline constexpr std::string_view remoteViewerTitle = "DarvolinIV";
extern const LocalText remoteViewerQuestion;

// Graph windows: title word ("Graph3") and the initial text of an inserted text.
extern const LocalText graph;
extern const LocalText insertedText;

// File commands: dialog titles and the overwrite question of Save.
extern const LocalText openTitle;
extern const LocalText saveTitle;
extern const LocalText replaceQuestion;

// The trace-selection dialog of Save: heading, trace word ("Waveform 1"), all traces, the format
// ring's caption and its two words.
extern const LocalText selectionHeading;
extern const LocalText waveform;
extern const LocalText allWaveforms;
extern const LocalText formatCaption;
extern const LocalText binaryWord;
extern const LocalText textWord;

// File-type words, text-major: 0 waveform, 1 setup, 2 screen copy (also the viewer titles).
extern const std::array<LocalText, 3> fileKinds;
extern const LocalText persistence;
// The image viewer's title word, the Save dialog title of the viewers, and ViewerMenu: the menu
// "File" and its items Copy, Save, Print, Exit.
extern const LocalText image;
extern const LocalText expli;
extern const LocalText viewerMenuTitle;
extern const std::array<LocalText, 4> viewerMenuItems;
extern const LocalText function;

// Main window labels, each list in the order of its controls.
extern const std::array<LocalText, 5> tabPages;          // MainPanel tab control, pages 0 to 4
extern const std::array<LocalText, 7> fileTabButtons;    // FileTab 10 to 16
extern const std::array<LocalText, 4> editTabButtons;    // EditTab 13 to 16
extern const std::array<LocalText, 3> editTabTexts;      // EditTab labels of 6, 7, 8
extern const std::array<LocalText, 3> editTabWindow;     // EditTab 17, 19, 21
extern const std::array<LocalText, 4> optionsTabButtons; // OptionsTab 10, 11, 12, 26
extern const std::array<LocalText, 5> optionsTabLabels;  // OptionsTab 13, 14, 15, 17, 18
extern const std::array<LocalText, 6> displayTabButtons; // DisplayTab 14 to 19
extern const std::array<LocalText, 4> displayTabWindow;  // DisplayTab 21 to 24
extern const std::array<LocalText, 3> helpTabButtons;    // HelpTab 6, 5, 7
extern const LocalText& statusBarControl;                // StatusBarPanel label of 5
extern const PairTable connectSwitch;                    // StatusBarPanel 2: off, then on
extern const PairTable offOn;                            // OptionsTab 9: off, then on
// GraphContextMenu items 3 to 11.
extern const std::array<const LocalText*, 9> graphContextMenu;

} // namespace vk::shell::texts
