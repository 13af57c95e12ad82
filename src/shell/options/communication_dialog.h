#pragma once
// The communication dialog (`CommunicationPanel`, 4): the user picks the interface and the
// instrument's address, then connects (2) or connects and opens the Control panel (3).
// User-interface thread only.
#include "platform/ui/types.h"

#include <string>
#include <vector>

namespace vk::shell::options {

// Controls of the communication dialog.
inline constexpr int kComConnect = 2;
inline constexpr int kComConnectControl = 3;
inline constexpr int kComClose = 4;
inline constexpr int kComInterface = 5;
inline constexpr int kComHelp = 6;
inline constexpr int kComAddress = 7; // 7 alone, or 7 to 10 the four bytes of an IP address
inline constexpr int kComAddressLast = 10;

// The Ethernet check: a TCP connection to the instrument's port must be accepted within this.
inline constexpr int kEthernetCheckMs = 2000;

// Options item 29: opens the dialog as a modal pop-up over the main window (nothing when it is
// open already).
void CmdOptionsCommunication();

// Callback of the dialog's controls.
int Communication(int panel, int control, ui::Event event, int data1, int data2);

// Titles and labels of the dialog in the current language.
void TraducCom(int panel);

// The Ethernet help: "%s\n\n%s" of the help and "PC address : ", then " <address>\n" for each
// address ("No address" when there are none).
std::string ethernetHelpText(int langue, const std::vector<std::string>& addresses);

} // namespace vk::shell::options
