#pragma once
// The Options command group (`GestionOptions`): the communication dialog (29), the Excel options
// panel (31), the Control panel (33), the FTP server for Ethernet instruments (34), the date
// format (38, 39) and the language (42 to 46). Every other item does nothing.
// User-interface thread only.
#include <string>

namespace vk::shell::options {

inline constexpr int kItemCommunication = 29;
inline constexpr int kItemExcel = 31;
inline constexpr int kItemControl = 33;
inline constexpr int kItemFtpServer = 34;
inline constexpr int kItemDateEuropean = 38;
inline constexpr int kItemDateAmerican = 39;
inline constexpr int kItemFirstLanguage = 42; // 42 + langue
inline constexpr int kItemLastLanguage = 46;

// The dispatcher, with the menu bar (0) and the panel that raised the command.
void GestionOptions(int menuBar, int item, int panel);

void CmdOptionsExcel();
// Lets the user pick the served folder, (re)registers the FTP server and tells the connected
// instrument where it is and how to log in.
void CmdOptionsFtpServer();
// `FormatDate` = item - 38.
void CmdOptionsDateFormat(int item);
// With the wait cursor: `langue` = item - 42, then the main window is retitled.
void CmdOptionsLanguage(int item);

// Registers the Options callbacks by name: "GestionOptions" (menu), "GestionOptions2" (Options
// tab) and "Communication" (communication dialog).
void registerOptionsCallbacks();

} // namespace vk::shell::options
