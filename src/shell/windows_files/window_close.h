#pragma once
// Renumbering of the graph-window tables when a window closes: the windows after it move down by
// one index, in order, and the element that becomes free is cleared.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace vk::shell {

struct WindowMove {
    int from = 0;
    int to = 0;
    bool operator==(const WindowMove&) const = default;
};

// Window v + 1 moves to v for v = closed .. count - 2, in that order. Empty when closed is not
// an open window.
inline std::vector<WindowMove> windowMovesOnClose(int closed, int count) {
    std::vector<WindowMove> moves;
    if (closed < 0 || closed >= count) return moves;
    for (int v = closed; v + 1 < count; ++v)
        moves.push_back({v + 1, v});
    return moves;
}

// Applies the close to one per-window table (records, saved cursors, trace descriptors):
// elements move down as windowMovesOnClose says and element count - 1 becomes `cleared`.
template <class T, std::size_t N>
void closeWindowEntry(std::array<T, N>& table, int closed, int count, const T& cleared) {
    if (closed < 0 || closed >= count || count > static_cast<int>(N)) return;
    for (const WindowMove& m : windowMovesOnClose(closed, count))
        table[static_cast<std::size_t>(m.to)] = std::move(table[static_cast<std::size_t>(m.from)]);
    table[static_cast<std::size_t>(count - 1)] = cleared;
}

} // namespace vk::shell
