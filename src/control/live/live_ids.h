#pragma once
// Controls of the real-time window (panel 26) and of the Control panel that the live view uses.
namespace vk::control::live {

namespace rt {
inline constexpr int TriggerArrow = 6;
inline constexpr int XFrame = 7;
inline constexpr int FirstChannelFrame = 8;  // channels 1 to 4: 8 to 11
inline constexpr int ReadoutX1 = 12;         // X1, X2, dX, 1/dX: 12 to 15
inline constexpr int FirstChannelTitle = 16; // channel c (0..3): title 16 + 4c, Y1, Y2, dY after it
inline constexpr int Graph = 32;
inline constexpr int ControlButton = 33;
inline constexpr int FirstXMarker = 34;      // 34 + c
inline constexpr int FirstGroundMarker = 38; // 38 + c
} // namespace rt

namespace cp {
inline constexpr int LiveButton = 44;
inline constexpr int XYSwitch = 38;
inline constexpr int XChannel = 39;
inline constexpr int YChannel = 40;
inline constexpr int AccumulationIndicator = 53;
} // namespace cp

} // namespace vk::control::live
