#pragma once
// Decoding of an asynchronous serial line captured on a trace: start bit, data bits least
// significant first, an optional parity bit (skipped, not checked), one or two stop bits. The idle
// level of the first sample tells normal logic (idle high) from inverted logic (idle low); every
// test is against the midpoint of the trace's own extremes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vk::analysis::serial {

inline constexpr std::size_t kMaxBytes = 500;
inline constexpr int kParityBit = 2; // the parity choice that adds a parity bit
// Below this many samples per bit, or this swing in plotted units, nothing is decoded.
inline constexpr double kMinSamplesPerBit = 10.0;
inline constexpr double kMinSwing = 10.0;

struct SerialSettings {
    int baudRate = 115200;
    int dataBits = 8;
    int parity = 1;   // kParityBit: a parity bit follows the data bits
    int stopBits = 0; // 0 one stop bit, any other value two
};

struct SerialDecode {
    bool unsuitable = false;         // too few samples per bit or too small a swing
    std::vector<std::uint8_t> bytes; // at most kMaxBytes
};

// Decodes from the first sample on. Frames stop at the first wrong stop bit, at the end of the
// samples (no sample beyond the last is read) and after kMaxBytes bytes.
SerialDecode decodeSerial(std::span<const double> x, double secondsPerPoint, const SerialSettings& settings);

// The bytes as text, up to the first zero byte (a byte above 0x7F is the Windows-1252 character).
std::string byteText(std::span<const std::uint8_t> bytes);
// Two upper-case hexadecimal digits and a blank per byte.
std::string hexText(std::span<const std::uint8_t> bytes);

// The period, in samples, of a signal that crosses 0: from its first rising crossing, once past
// -hysteresis/2, to the next. Returns 0 with the period, or -1 when the signal does not cross 0 with
// a swing above the hysteresis or the samples end first.
int RecherchePeriode(std::span<const double> samples, double hysteresis, int& period);

} // namespace vk::analysis::serial
