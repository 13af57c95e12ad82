#pragma once
// Window commands 63 (cascade) and 64 (tile): where each graph window goes.
#include "files/trace_model.h"
#include "shell/layout/window_rect.h"

#include <array>
#include <vector>

namespace vk::shell::layout {

inline constexpr int kCmdWindowCascade = 63;
inline constexpr int kCmdWindowTile = 64;

// The tile cells of the last computation (`haut`, `larg`, `left`, `top`), relative to the
// tiling area.
struct TileCells {
    std::array<int, files::kWindowCount> haut{};
    int larg = 0;
    std::array<int, files::kWindowCount> left{};
    std::array<int, files::kWindowCount> top{};
    bool operator==(const TileCells&) const = default;
};

// Fills cells for n windows (1 to 12) in an area of width A and height B: columns filled top to
// bottom, then left to right. Any other n leaves cells unchanged and returns false.
bool CalculCoordonneesFenetre(int A, int B, int n, TileCells& cells);

// Cascade: window i gets height H/2, width 3W/4, left 20i + 3, top 40i + 132 (W, H: MainPanel).
std::vector<WindowRect> cascadeLayout(int mainWidth, int mainHeight, int count);

// Tile: cells of the area W x (H - 139); window i gets the cell's height - 25 (when the cell is
// 26 or more, else its current height), the column width - 6 (when the column is 7 or more, else
// its current width), top = cell top + 132, left = cell left + 3. current holds the windows'
// present geometry in table order; its size is the window count. cells keeps the last computation.
std::vector<WindowRect> tileLayout(int mainWidth, int mainHeight, const std::vector<WindowRect>& current,
                                   TileCells& cells);

} // namespace vk::shell::layout
