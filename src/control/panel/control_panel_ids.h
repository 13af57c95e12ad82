#pragma once
// Control numbers of `ControlPanel` (panel 6 of resources/vkdoran.uir).
namespace vk::control::cp {

inline constexpr int kPanelNumber = 6;

inline constexpr int ChannelSwitch = 3; // channels 1 to 4: 3 to 6
inline constexpr int RangeTwin = 7;     // 7 to 10, unlabelled twins of the range rings
inline constexpr int Range = 11;        // 11 to 14
inline constexpr int Coupling = 15;     // 15 to 18
inline constexpr int Bandwidth = 19;    // 19 to 22
inline constexpr int TimeBaseTwin = 24;
inline constexpr int TimeBase = 25;
inline constexpr int TriggerSource = 27;
inline constexpr int TriggerCoupling = 28;
inline constexpr int TriggerMode = 29;
inline constexpr int TriggerSlope = 30;
inline constexpr int NoiseReject = 31;
inline constexpr int Persistence = 35;
inline constexpr int PersistencePalette = 36;
inline constexpr int PersistenceTime = 37;
inline constexpr int XY = 38;
inline constexpr int XChannel = 39;
inline constexpr int YChannel = 40;
inline constexpr int MinMax = 41;
inline constexpr int RunStop = 42;
inline constexpr int Autoset = 43;
inline constexpr int LiveView = 44;
inline constexpr int Close = 48;
inline constexpr int FastTimeBaseNotice = 52;
inline constexpr int AccumulationNotice = 53;
// The names of channels 1 to 4 (54 to 57), shown where the channel switches are not.
inline constexpr int ChannelName = 54;

// The controls of channel ch (0 to 3).
constexpr int channelSwitch(int ch) {
    return ChannelSwitch + ch;
}
constexpr int channelName(int ch) {
    return ChannelName + ch;
}
constexpr int rangeTwin(int ch) {
    return RangeTwin + ch;
}
constexpr int range(int ch) {
    return Range + ch;
}
constexpr int coupling(int ch) {
    return Coupling + ch;
}
constexpr int bandwidth(int ch) {
    return Bandwidth + ch;
}

} // namespace vk::control::cp
