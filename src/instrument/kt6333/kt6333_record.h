#pragma once
// The two conversions of the KT6333 trace record (1054 big-endian header bytes from the "KT6"
// signature, then one byte per sample): to volts and from volts.
#include "platform/link/status.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vk::instrument {

inline constexpr double kKT6333InvalidSample = 1e100;

struct KT6333Volts {
    std::vector<double> volts; // one per sample; kKT6333InvalidSample where the record has none
    int validCount = 0;
    double firstSampleTime = 0;
    double secondsPerPoint = 0;
};

// `dvKT6333_makeDataReadable`: kWrongFileKind without the signature in the first 30 bytes, or for
// a record whose header or samples are cut short or whose fields cannot be used (pattern length 0
// or above 500, a zero interval divisor, a time index outside the table, an unknown record size).
// With fill, invalid samples take the first valid value before it, the last after it, and are
// interpolated between valid ones.
link::Status dvKT6333_makeDataReadable(std::span<const std::uint8_t> record, bool fill, KT6333Volts& out);

// `dvKT6333_encodeArray`: a record for volts at volts index 0..17 (0.002 to 1000 V per division)
// and time index 0..34 (at most 65535 samples); other values are refused with kBadThirdArgument.
link::Status dvKT6333_encodeArray(std::vector<std::uint8_t>& record, std::span<const double> volts,
                                  int voltsIndex, double offset, int timeIndex);

} // namespace vk::instrument
