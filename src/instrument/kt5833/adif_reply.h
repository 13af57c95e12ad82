#pragma once
// The header of a KT5833 trace reply, read in the order the instrument writes it: "(ADIF=<name>
// ( STD(VERSION 1992.0) DIM=X( TYPE IMPL SCALE <s/pt> SIZE <N>) DIM=Y( TYPE EXPL SCALE
// [>]<V/unit> OFFSET <position> SIZE 255) DATA( CURVE( VAL#<d><d digits>" and then N sample bytes.
#include <cstddef>
#include <optional>
#include <string_view>

namespace vk::instrument::kt5833 {

struct AdifHeader {
    double secondsPerPoint = 0;
    long pointCount = 0;
    bool uncalibrated = false;
    double voltsPerUnit = 0;
    long position = 0;
    std::size_t dataStart = 0; // offset of the first sample byte
};

// nullopt when any part is missing or malformed (a point count below 1, a block header that is
// not '#', a digit 1 to 9 and that many digits). The samples themselves are not checked here.
std::optional<AdifHeader> parseAdifHeader(std::string_view reply, std::string_view name);

// The bytes of a reply after the first 160 when it is read in two parts: the header (which must
// then lie within the first 160 bytes), the block of L bytes and 5 closing bytes. nullopt when
// the first part holds no whole block header.
std::optional<std::size_t> remainingReplyBytes(std::string_view first);

inline constexpr std::size_t kFirstPartBytes = 160;
inline constexpr std::size_t kClosingBytes = 5;

} // namespace vk::instrument::kt5833
