#pragma once
// `GestionOptions2`: callback of the Options tab page's controls (picture buttons, date format,
// language, save switch), highlights included. The FTP-server button sends Options command 34
// through `GestionOptions`; like the other buttons it is never dimmed. Also called with control 7 and a
// commit to apply the stored language at start-up.
#include "platform/ui/types.h"

namespace vk::shell::options {

// Controls of `OptionsTab`.
inline constexpr int kTabCommunication = 2;
inline constexpr int kTabExcel = 3;
inline constexpr int kTabControl = 4;
inline constexpr int kTabEuropean = 5;
inline constexpr int kTabAmerican = 6;
inline constexpr int kTabLanguage = 7;
inline constexpr int kTabFlag = 8;
inline constexpr int kTabSaveSwitch = 9;
inline constexpr int kTabDateFrame = 16;
inline constexpr int kTabFirstBackground = 19;
inline constexpr int kTabLastBackground = 24;
// The file server's picture button (Options command 34) and its label, beside Control.
inline constexpr int kTabFtpServer = 25;
inline constexpr int kTabFtpServerLabel = 26;

inline constexpr ui::Colour kTabHighlight = 0xFFCC00;

int GestionOptions2(int panel, int control, ui::Event event, int data1, int data2);

// The language ring and its flag on the Options tab show the language langue (0 to 4).
void showLanguageChoice(int langue);

} // namespace vk::shell::options
