#pragma once
// The Window command dispatcher (GestionFenetre), the graph pop-up menu (GestionMenu3) and the
// focus colours of graph windows, as tables the shell's glue follows.
#include <optional>

namespace vk::shell::layout {

enum class WindowAction { Cascade, Tile, ActivateMatching };

// 63 cascade, 64 tile; any other item activates, in table order, every window whose menuItem equals it.
WindowAction windowAction(int item);

// The command groups the pop-up menu reaches.
enum class CommandGroup { File, Edit, Options, Display };

struct MenuCommand {
    CommandGroup group;
    int command;
    bool operator==(const MenuCommand&) const = default;
};

// Items 3 to 11 of GraphContextMenu: Save (File 5), Close (File 6), Copy Window (Edit 26),
// Export to EXCEL (Options 31), Graticule (Display 50), Variation cursors (Display 51),
// Zoom In (Display 55), Zoom Out (Display 56), Full screen (Display 58). nullopt for other items.
std::optional<MenuCommand> contextMenuCommand(int item);

// The pop-up menu shown on a right-click release in a graph window.
inline constexpr int kContextMenuBar = 3;
inline constexpr int kContextMenu = 2;

struct TitleColours {
    int background;
    int text;
    bool operator==(const TitleColours&) const = default;
};

// Title bar of a graph window: with the focus, the plot background colour (entry 5 of color) on
// white text; without, the main window's background (CouleurFond) on black text.
TitleColours titleColours(bool hasFocus, int plotBackground, int couleurFond);

} // namespace vk::shell::layout
