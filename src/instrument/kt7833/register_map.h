#pragma once
// The KT7833 family's registers. Channel registers exist once per channel, the channel digit c
// (0 CH1, 1 CH2) in the tens place; a setting is read at its odd number and written at the next
// even one.
#include <array>

namespace vk::instrument::kt7833 {

namespace reg {
constexpr int channel(int base, int c) {
    return base + 10 * c;
}
inline constexpr int kInputCouplingRead = 1; // 00c1: 0 AC, 1 DC, 2 GND
inline constexpr int kDisplayStateRead = 3;  // 00c3: 0 shown
inline constexpr int kRangeRead = 5;         // 00c5: 0..11, 1 mV .. 5 V per division
inline constexpr int kPositionRead = 7;      // 00c7: 0..374, 187 = centre
inline constexpr int kTimeBase = 21;         // 0..27, 5 ns .. 5 s per division
inline constexpr int kPretrigger = 23;       // three digits
inline constexpr int kMemoryState = 28;      // state of the trace memories (read only)
inline constexpr int kTriggerMode = 31;      // 0 Auto, 1 Normal, 2 Single, 3 TVV, 4 TVH
inline constexpr int kTriggerSource = 33;    // 0 CH1, 1 CH2, 2 EXT
inline constexpr int kTriggerCoupling = 35;  // 0 AC, 1 DC, 2 LFR, 3 HFR
inline constexpr int kTriggerSlope = 37;     // 0 falling, 1 rising
inline constexpr int kTriggerLevel = 39;     // four digits
inline constexpr int kProbeCh1 = 131;        // 0 x1, 1 x10, 2 x100
inline constexpr int kProbeCh2 = 133;
inline constexpr int kTraceFunction = 151; // 1 sum, 2 CH1-CH2, 3 CH2-CH1, 4 CH1 inv, 5 CH2 inv
inline constexpr int kRecallLow = 164;     // data 0..4: Mem0..Mem4
inline constexpr int kRecallHigh = 168;    // data 0..4: Mem5..Mem9
inline constexpr int kTransfer = 300;      // data 1 CH1, 2 CH2, 5 stored trace, 8 its settings
inline constexpr int kCommand = 400;       // two words: 0003 0063 autoset, 0004 0111 run/stop

constexpr int write(int readRegister) {
    return readRegister + 1;
}
constexpr int probe(int c) {
    return kProbeCh1 + 2 * c;
}
} // namespace reg

inline constexpr int kTransferStoredTrace = 5;
inline constexpr int kTransferStoredSettings = 8;
inline constexpr int kMemoriesPerRecallRegister = 5;
inline constexpr int kMemoryCount = 10;
inline constexpr int kPositionMirror = 374; // an inverted channel's position is 374 - position
inline constexpr int kCentrePosition = 187;
inline constexpr int kUnknownIndex = 1000; // settings of a stored trace not known
inline constexpr int kVoltsIndexPerProbe = 3;
inline constexpr int kFunctionCh1Inverted = 4;
inline constexpr int kFunctionCh2Inverted = 5;
inline constexpr int kMaxSamples = 1000;
inline constexpr int kMemoryNotShown = 255;

// One setting of the setup file: the register read at `read` (written at read + 1), stored in
// `bytes` bytes, valid from `min` to `max`.
struct SetupField {
    int read;
    int bytes;
    int min;
    int max;
};

// The 18 settings of a setup, in the order in which they are saved and restored (22 bytes).
inline constexpr std::array<SetupField, 18> kSetupFields{{
    {reg::kDisplayStateRead, 1, 0, 9},
    {reg::kRangeRead, 1, 0, 11},
    {reg::kPositionRead, 2, 0, 374},
    {reg::kInputCouplingRead, 1, 0, 2},
    {reg::channel(reg::kDisplayStateRead, 1), 1, 0, 9},
    {reg::channel(reg::kRangeRead, 1), 1, 0, 11},
    {reg::channel(reg::kPositionRead, 1), 2, 0, 374},
    {reg::channel(reg::kInputCouplingRead, 1), 1, 0, 2},
    {reg::kTimeBase, 1, 0, 27},
    {reg::kPretrigger, 2, 0, 999},
    {reg::kTriggerMode, 1, 0, 4},
    {reg::kTriggerSource, 1, 0, 2},
    {reg::kTriggerCoupling, 1, 0, 3},
    {reg::kTriggerSlope, 1, 0, 1},
    {reg::kTriggerLevel, 2, 0, 9999},
    {reg::kTraceFunction, 1, 0, 127},
    {reg::kProbeCh1, 1, 0, 2},
    {reg::kProbeCh2, 1, 0, 2},
}};

inline constexpr int kSetupRegisterBytes = 22;

// Volts per division by volts index (range + 3 x probe factor) and seconds per division by the
// time-base register.
inline constexpr std::array<double, 18> kVoltsPerDivision{
    0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500};
inline constexpr std::array<double, 28> kSecondsPerDivision{
    5e-9, 1e-8, 2e-8, 5e-8, 1e-7, 2e-7, 5e-7, 1e-6, 2e-6, 5e-6, 1e-5, 2e-5, 5e-5, 1e-4,
    2e-4, 5e-4, 1e-3, 2e-3, 5e-3, 1e-2, 2e-2, 5e-2, 0.1,  0.2,  0.5,  1,    2,    5};

} // namespace vk::instrument::kt7833
