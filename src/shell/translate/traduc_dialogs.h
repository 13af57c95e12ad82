#pragma once
// Retitling of the instrument memory dialogs, the trace-number dialog and the viewer windows in the
// current language. Each routine takes the handle of its panel, loaded and not yet shown.
namespace vk::shell {

// Control numbers of the dialogs retitled here.
namespace import_panel { // ImportPanel (17)
inline constexpr int Number = 17;
inline constexpr int Close = 3;
inline constexpr int List = 4;
inline constexpr int Kind = 5;
} // namespace import_panel

namespace import6333_panel { // Import6333Panel (16)
inline constexpr int Number = 16;
inline constexpr int Close = 3;
inline constexpr int Kind = 5;
inline constexpr int Source = 6;
inline constexpr int FileName = 7;
} // namespace import6333_panel

namespace export6333_panel { // Export6333Panel (10)
inline constexpr int Number = 10;
inline constexpr int Close = 3;
inline constexpr int List = 4;
inline constexpr int Source = 6;
inline constexpr int FileName = 7;
} // namespace export6333_panel

// The menu bar of the viewer windows (ViewerMenu): its File menu and items.
namespace viewer_menu {
inline constexpr int FileMenu = 2;
inline constexpr int Copy = 3;
inline constexpr int Save = 4;
inline constexpr int Print = 5;
inline constexpr int Exit = 7;
} // namespace viewer_menu

void TraducImporter(int panel);
// For the current family it also names the kind and source rings; the third source item is
// "SDCard" when the instrument offers a storage choice, "PC-Card :" otherwise.
void TraducImporter6333(int panel);
void TraducExporter6333(int panel);
void TraducNumFichier(int panel);
// A viewer window `panel` showing a file of kind k (0 trace, 1 setup, 2 screen copy), with its
// menu bar `menuBar`.
void TraducMenu2(int panel, int menuBar, int k);

} // namespace vk::shell
