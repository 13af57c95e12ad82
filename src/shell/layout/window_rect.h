#pragma once
// Geometry of graph windows inside the main window, in pixels relative to MainPanel.
namespace vk::shell::layout {

struct WindowRect {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    bool operator==(const WindowRect&) const = default;
};

// Graph windows stay below the tab band and off the left edge.
inline constexpr int kGraphAreaTop = 132;
inline constexpr int kGraphAreaLeft = 3;
// The tiling area is the main window less this height.
inline constexpr int kTileHeightMargin = 139;
// Full screen: height MH - 164, width MW - 6.
inline constexpr int kFullScreenHeightMargin = 164;
inline constexpr int kFullScreenWidthMargin = 6;

} // namespace vk::shell::layout
