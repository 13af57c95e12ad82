#pragma once
// Menu bars loaded by number from a resource file: attached to a top-level panel, or kept for use as
// pop-up menus. Items are named by their ids; item callbacks get (menu bar, item, panel). UI thread.
#include <filesystem>
#include <string>

#include "platform/ui/types.h"

namespace vk::ui {

// Loads menu bar `number` of `file`. panel > 0 attaches it to that top-level panel; panel 0 keeps it
// detached (pop-up menus). Returns a menu-bar handle or a negative status.
int loadMenuBar(int panel, const std::filesystem::path& file, int number);
int discardMenuBar(int menuBar);
// The menu bar loaded with a panel (its resource "menubar"), or 0.
int panelMenuBar(int panel);

int setMenuItemLabel(int menuBar, int item, const std::string& label);
std::string menuItemLabel(int menuBar, int item);
int setMenuItemDimmed(int menuBar, int item, bool dimmed);
bool menuItemDimmed(int menuBar, int item);
int setMenuItemChecked(int menuBar, int item, bool checked);
bool menuItemChecked(int menuBar, int item);
int setMenuItemCallback(int menuBar, int item, const std::string& name);
int setMenuItemCallback(int menuBar, int item, MenuCallback fn);

// Shows menu `menuId` of the bar as a pop-up at (top, left) of `panel`'s client area (through the
// Prompter). Returns the chosen item id (0 when none) after calling that item's callback with
// `panel`.
int runPopupMenu(int menuBar, int menuId, int panel, int top, int left);
// Chooses an item as the user would (calls its callback); returns a status.
int triggerMenuItem(int menuBar, int item);

namespace detail {
void discardMenuBarsOf(int panel);
int duplicateMenuBar(int menuBar, int toPanel);
} // namespace detail

} // namespace vk::ui
