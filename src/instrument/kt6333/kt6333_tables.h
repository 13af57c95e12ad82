#pragma once
// The KT6333 family's command tables, hard-copy names and memory names.
#include <array>
#include <cstddef>
#include <string_view>

namespace vk::instrument::kt6333 {

// Link figures of the family: the longest short reply read, the channel count, the usual and the
// autoset's time-outs, the work buffer of a transfer and the line end that follows a block.
inline constexpr std::size_t kReplyMax = 100;
inline constexpr int kChannels = 4;
inline constexpr int kUsualTimeoutMs = 4000;
inline constexpr int kAutosetTimeoutMs = 10000;
inline constexpr std::size_t kWorkBufferBytes = 200000;
inline constexpr std::size_t kTrailingBytes = 2;

// Peak-to-peak ranges; the caller's value v (-6 to 11) selects entry 11 - v.
inline constexpr std::array<std::string_view, 18> kRanges{"16mV", "40mV", "80mV", "160mV", "400mV", "800mV",
                                                          "1.6V", "4V",   "8V",   "16V",   "40V",   "80V",
                                                          "160V", "400V", "800V", "1.6kV", "4kV",   "8kV"};
inline constexpr int kRangeBase = 11;
inline constexpr std::array<std::string_view, 3> kInputCouplings{"AC", "DC", "GRO"};
// Sample intervals; the caller's value v (-1 to 33) selects entry 33 - v.
inline constexpr std::array<std::string_view, 35> kSampleIntervals{
    "20E-12", "50E-12", "100E-12", "200E-12", "500E-12", "1E-9", "2E-9", "5E-9", "10E-9",
    "20E-9",  "50E-9",  "100E-9",  "200E-9",  "500E-9",  "1E-6", "2E-6", "5E-6", "10E-6",
    "20E-6",  "50E-6",  "100E-6",  "200E-6",  "500E-6",  "1E-3", "2E-3", "5E-3", "10E-3",
    "20E-3",  "50E-3",  "100E-3",  "200E-3",  "500E-3",  "1",    "2",    "5"};
inline constexpr int kTimeBaseBase = 33;
inline constexpr std::array<std::string_view, 4> kTriggerModes{
    "TRIG:ATR ON", "TRIG:ATR ON;ATR OFF", "INIT:CONT:NAME EDGE,OFF;:INIT:NAME EDGE", "TRIG:LEV:AUTO ON"};
inline constexpr std::array<std::string_view, 5> kTriggerSources{"INT1", "INT2", "INT3", "INT4", "LINE"};
inline constexpr std::array<std::string_view, 5> kTriggerCouplings{
    "COUP AC;FILT OFF", "COUP DC;FILT OFF", "FILT:HPASS ON", "COUP AC;FILT ON", "COUP DC;FILT ON"};
inline constexpr std::array<std::string_view, 2> kSlopes{"POS", "NEG"};
inline constexpr std::array<std::string_view, 3> kRunStop{"CONT:NAME EDGE,ON", "CONT:NAME EDGE,OFF",
                                                          "NAME EDGE"};

// Hard-copy destinations 1 to 3 (0: a file named by the caller) and languages 0 to 6.
inline constexpr std::array<std::string_view, 4> kDestinations{"", "SER", "CENT", "GPIB"};
inline constexpr std::array<std::string_view, 7> kLanguages{"EFX", "EESC", "PCL", "HPGL",
                                                            "DPU", "POST", "BMP"};
inline constexpr int kLanguageHpgl = 3;
inline constexpr std::size_t kHardcopyFileNameLength = 8;

// Memory selectors: 0 the PC, 1 "M:", 2 "K:".
inline constexpr std::array<std::string_view, 3> kMemories{"", "M:", "K:"};
inline constexpr int kMemoryPc = 0;

} // namespace vk::instrument::kt6333
