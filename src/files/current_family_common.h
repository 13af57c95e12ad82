#pragma once
// The steps every current-family decoder shares: scale fields into a descriptor, sample words
// into raw units, and the repair of invalid samples.
#include "files/current_family_tables.h"
#include "files/decode_result.h"
#include "files/trace_model.h"
#include "platform/bytes/byte_reader.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vk::files::current {

struct ScaleFields {
    int timeBaseIndex = 0;
    TimeBaseVariant variant = TimeBaseVariant::Plain;
    float factor = 0;         // vertical factor F
    double storedOffset = 0;  // offset D in position units
    double positionUnits = 1; // U, position units per division
    int rangeIndex = 0;
    std::int32_t coupling = 0;
    std::int32_t bandwidthLimit = 0;
    std::string unit;
    std::size_t pointCount = 0;
};

// Fills the scale fields of a descriptor (kindFlag 888). False when a table index is outside its
// table, the point count is 0 or beyond the sample buffer, or the offset is not a usable number.
bool fillDescriptor(const ScaleFields& fields, TraceDescriptor& d);

// A 32-bit sample word in raw units: the no-sample marker is 0 on time bases slower than 0.02 s
// per division, otherwise it decodes like any other word.
inline double decodeWord32(std::uint32_t word, double secondsPerDivision) {
    if (word == kNoSample && secondsPerDivision > 0.02) return 0.0;
    return decode20(word);
}

// Samples below -128 are invalid: the first takes the first later valid value (if any), every
// other takes the value before it.
void repairSamples(std::vector<double>& samples);

// Fills the descriptor from the scale fields and decodes pointCount 32-bit words from offset `at`
// of `data` (no-sample markers, then the repair). Error 7 when the fields do not fill a descriptor
// or the words run past the end.
DecodeResult decodeWords32(const ScaleFields& fields, std::span<const std::uint8_t> data, std::size_t at,
                           bytes::Order order);
// The same with pointCount 16-bit words of 12-bit codes.
DecodeResult decodeWords16(const ScaleFields& fields, std::span<const std::uint8_t> data, std::size_t at,
                           bytes::Order order);

// A zero-terminated Windows-1252 text field of the file, cut to maxChars characters, in UTF-8.
std::string fieldText(std::span<const std::uint8_t> field, std::size_t maxChars);

} // namespace vk::files::current
