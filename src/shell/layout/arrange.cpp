#include "shell/layout/arrange.h"
#include "files/trace_model.h"

namespace vk::shell::layout {

namespace {
// Windows per column for 1 to 12 windows (0 = no column).
constexpr std::array<std::array<int, 3>, files::kWindowCount> kColumns{{
    {1, 0, 0},
    {2, 0, 0},
    {3, 0, 0},
    {2, 2, 0},
    {2, 3, 0},
    {3, 3, 0},
    {3, 4, 0},
    {4, 4, 0},
    {3, 3, 3},
    {3, 3, 4},
    {3, 4, 4},
    {4, 4, 4},
}};
} // namespace

bool CalculCoordonneesFenetre(int A, int B, int n, TileCells& cells) {
    if (n < 1 || n > files::kWindowCount) return false;
    const auto& perColumn = kColumns[static_cast<std::size_t>(n - 1)];
    int columns = 0;
    while (columns < 3 && perColumn[static_cast<std::size_t>(columns)] > 0)
        ++columns;
    cells.larg = A / columns;
    std::size_t i = 0;
    for (int k = 0; k < columns; ++k) {
        const int rows = perColumn[static_cast<std::size_t>(k)];
        for (int j = 0; j < rows; ++j, ++i) {
            cells.left[i] = A * k / columns;
            cells.top[i] = B * j / rows;
            cells.haut[i] = B / rows;
        }
    }
    return true;
}

std::vector<WindowRect> cascadeLayout(int mainWidth, int mainHeight, int count) {
    std::vector<WindowRect> out;
    for (int i = 0; i < count && i < files::kWindowCount; ++i) {
        out.push_back(
            WindowRect{40 * i + kGraphAreaTop, 20 * i + kGraphAreaLeft, mainHeight / 2, 3 * mainWidth / 4});
    }
    return out;
}

std::vector<WindowRect> tileLayout(int mainWidth, int mainHeight, const std::vector<WindowRect>& current,
                                   TileCells& cells) {
    const int n = static_cast<int>(current.size());
    CalculCoordonneesFenetre(mainWidth, mainHeight - kTileHeightMargin, n, cells);
    std::vector<WindowRect> out;
    for (std::size_t i = 0; i < current.size() && i < static_cast<std::size_t>(files::kWindowCount); ++i) {
        WindowRect r = current[i];
        if (cells.haut[i] >= 26) r.height = cells.haut[i] - 25;
        if (cells.larg >= 7) r.width = cells.larg - 6;
        r.top = cells.top[i] + kGraphAreaTop;
        r.left = cells.left[i] + kGraphAreaLeft;
        out.push_back(r);
    }
    return out;
}

} // namespace vk::shell::layout
