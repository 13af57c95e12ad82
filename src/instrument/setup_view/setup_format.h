#pragma once
// The value formatters of the setup views: a voltage or a time with its unit, three significant
// digits ("2.50 mV", "20.0 ms", "250 ps").
#include <string>

namespace vk::instrument::setup_view {

// `FormatVoltSetup`: µV below 1 mV, mV below 1 V, V below 1 kV, then kV.
std::string FormatVoltSetup(double volts);
// `FormatSecondeSetup`: ps below 1 ns, ns, µs, ms, then s; exactly 0 reads "0.00 s".
std::string FormatSecondeSetup(double seconds);

} // namespace vk::instrument::setup_view
