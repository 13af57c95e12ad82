#pragma once
// Engineering-unit texts of the cursor read-outs: the caller's prefix (the read-out's label, such as
// "X = " or "Y =  "), then the value right-aligned in a field of seven characters with a number of
// decimals chosen by its magnitude, a blank and the unit with its prefix letter.
//
// Texts are UTF-8 (the micro sign and the superscript two become the single bytes 0xB5 and 0xB2 of
// Windows-1252 where a text leaves the program). A text is cut, between characters, to what fits a
// single-byte buffer of `bufferSize` bytes with its terminator: at most bufferSize - 1 characters.
// Pure functions: no state, no UI.
#include <cstddef>
#include <string>
#include <string_view>

namespace vk::units {

// The read-outs build their texts in buffers of 40 characters.
inline constexpr std::size_t kReadoutBufferSize = 40;

// Frequency given in kilohertz: mHz, Hz, kHz, MHz or GHz.
std::string FormatHertz(std::string_view prefix, double kilohertz,
                        std::size_t bufferSize = kReadoutBufferSize);

// Volts, or any unit given in `unit` after the prefix letter: µ, m, none or k.
std::string FormatVolt(std::string_view prefix, double value, std::string_view unit,
                       std::size_t bufferSize = kReadoutBufferSize);

// Seconds: ps, ns, µs, ms or s. An exact zero reads in seconds.
std::string FormatSeconde(std::string_view prefix, double seconds,
                          std::size_t bufferSize = kReadoutBufferSize);

// Decibels, unscaled, with fewer decimals as the magnitude grows.
std::string FormatdB(std::string_view prefix, double decibels, std::size_t bufferSize = kReadoutBufferSize);

// Amperes: mA or A (no micro band).
std::string FormatAmpere(std::string_view prefix, double amperes,
                         std::size_t bufferSize = kReadoutBufferSize);

// Square volts, volts per second and volt-seconds, in the bands of FormatVolt.
std::string FormatVolt2(std::string_view prefix, double value, std::size_t bufferSize = kReadoutBufferSize);
std::string FormatVoltps(std::string_view prefix, double value, std::size_t bufferSize = kReadoutBufferSize);
std::string FormatVolts(std::string_view prefix, double value, std::size_t bufferSize = kReadoutBufferSize);

} // namespace vk::units
