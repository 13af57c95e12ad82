#pragma once
// The KT5833 family's command tables (index = the value the Control panel passes) and the names
// of its traces.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vk::instrument::kt5833 {

// Link figures of the family: the longest short reply read, the usual time-out, the autoset's
// longer time-out, and the sample code of the screen's centre line.
inline constexpr std::size_t kReplyMax = 100;
inline constexpr int kUsualTimeoutMs = 2000;
inline constexpr int kAutosetTimeoutMs = 10000;
inline constexpr int kSampleZero = 125;

inline constexpr std::array<std::string_view, 17> kRanges{
    "1E-3", "2E-3", "5E-3", "10E-3", "20E-3", "50E-3", "100E-3", "200E-3", "500E-3",
    "1",    "2",    "5",    "10",    "20",    "50",    "100",    "200"};
inline constexpr std::array<std::string_view, 3> kInputCouplings{"AC", "DC", "GND"};
inline constexpr std::array<std::string_view, 35> kTimeBases{
    "1E-9", "2E-9", "5E-9", "10E-9", "20E-9", "50E-9", "0.1E-6", "0.2E-6", "0.5E-6",
    "1E-6", "2E-6", "5E-6", "10E-6", "20E-6", "50E-6", "0.1E-3", "0.2E-3", "0.5E-3",
    "1E-3", "2E-3", "5E-3", "10E-3", "20E-3", "50E-3", "100E-3", "200E-3", "500E-3",
    "1",    "2",    "5",    "10",    "20",    "50",    "100",    "200"};
inline constexpr std::array<std::string_view, 3> kTriggerModes{"REFR;:TIM:MODE AUTO", "REFR;:TIM:MODE NORM",
                                                               "SING"};
inline constexpr std::array<std::string_view, 5> kTriggerSources{"CH1", "CH2", "ALT", "LINE", "EXT"};
inline constexpr std::array<std::string_view, 7> kTriggerCouplings{"DC",  "AC",  "LF", "HF",
                                                                   "TVH", "TVV", "TV"};
inline constexpr std::array<std::string_view, 2> kSlopes{"-", "+"};
inline constexpr std::array<std::string_view, 3> kRunStop{":INIT:CONT ON", ":ABOR", ":INIT:IMM"};

inline constexpr std::array<std::string_view, 14> kTwoTimeBaseTraces{
    "CH1A",  "CH1B",  "CH2A",  "CH2B",  "S1",    "S2",    "CH1AL",
    "CH1AH", "CH1BL", "CH1BH", "CH2AL", "CH2AH", "CH2BL", "CH2BH"};
inline constexpr std::array<std::string_view, 8> kOneTimeBaseTraces{"CH1",  "CH2",  "S1",   "S2",
                                                                    "CH1L", "CH1H", "CH2L", "CH2H"};

// 'B' and 'F' have two time bases (A and B).
inline bool hasTwoTimeBases(std::uint8_t family) {
    return family == 'B' || family == 'F';
}
// 'A' to 'F' keep a points-per-division setting that the trace transfer sets to 3.
inline bool hasPointsPerDivision(std::uint8_t family) {
    return family >= 'A' && family <= 'F';
}

// The name of trace index `index` on this family letter; nullopt outside the table.
std::optional<std::string_view> traceName(std::uint8_t family, int index);

} // namespace vk::instrument::kt5833
