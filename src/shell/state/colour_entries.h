#pragma once
// The entries of the display colour table `color` (`DisplayColours`), each 0xRRGGBB.
namespace vk::shell::colour_entry {

inline constexpr int FirstTrace = 0; // traces 1 to 5: entries 0 to 4 (plot, legend, marker, read-outs)
inline constexpr int Trace5 = 4;
inline constexpr int Background = 5; // plot area, and the active graph window's title bar
inline constexpr int Cursor2 = 6;    // delta cursor 2 and its read-outs X1, Y1
inline constexpr int Cursor3 = 7;    // delta cursor 3 and its read-outs X2, Y2
inline constexpr int Grid = 8;       // grid, and the graticule of persistence maps
inline constexpr int Cursor1 = 9;    // cursor 1

inline constexpr int Count = 10;

} // namespace vk::shell::colour_entry
