#pragma once
// The KT5833 family's replies to the settings queries turned into the Control panel's values.
// Pure: no UI, no I/O. A reply that matches none of its forms leaves its value unset.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vk::control {

struct KT5833Replies {
    std::array<std::string, 2> range, coupling; // "INP%i:RANG?", "INP%i:COUP?"
    std::string timeBase;                       // "TIM:RANG?"
    std::string source;                         // "TRIG:SOUR?"
    std::string acquisition;                    // "ACQ:MODE?"
    std::string timeMode;                       // "TIM:MODE?" (not asked in single mode)
    std::string triggerCoupling;                // "TRIG:COUP?"
    std::string slope;                          // "TRIG:SLOP?"
    std::string running;                        // "INIT:CONT?"
};

struct KT5833Settings {
    std::array<std::optional<double>, 2> voltsPerDivision;
    std::array<std::optional<int>, 2> coupling;
    std::optional<double> secondsPerDivision;
    std::optional<int> source, mode, slope;
    int triggerCoupling = 4;
    int runState = 1; // 0 running (continuous acquisition), 1 stopped
};

// Whether the acquisition-mode reply is single (the time-base mode is then not asked).
bool isSingleAcquisition(const std::string& acquisition);
KT5833Settings interpretKT5833(const KT5833Replies& replies);

} // namespace vk::control
