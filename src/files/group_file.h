#pragma once
// The program's own window files: the trace group (.grf, a window's title, inserted texts and up
// to five embedded trace files, padded to 2,004,000 bytes) and the function result (.sfc, one
// computed trace with its descriptor and values) as read back. Texts are UTF-8 in the program and
// Windows-1252 in the files. Every size, count and slot read is checked against the file.
#include "files/trace_model.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vk::files {

inline constexpr std::size_t kGroupFileBytes = 2004000;
inline constexpr std::size_t kSingleChannelPartBytes = 400194; // header + one channel record
inline constexpr std::size_t kHeaderLineMaxBytes = 4096;       // title and text lines
inline constexpr std::size_t kFunctionResultReadBytes = 810000;
inline constexpr int kInsertedTexts = 3;

struct PlacedText {
    int plotHandle = 0; // 0: not placed
    double x = 0;
    double y = 0;
    std::string text;
    bool operator==(const PlacedText&) const = default;
};

struct TraceGroup {
    std::string title;
    std::array<PlacedText, kInsertedTexts> texts{};
    std::array<std::vector<std::uint8_t>, kSlotCount> parts{}; // empty: no trace in that slot
};

// The whole 2,004,000-byte file; nullopt when the parts do not fit in it. Line breaks inside the
// title and texts become blanks.
std::optional<std::vector<std::uint8_t>> encodeTraceGroup(const TraceGroup& group);
// nullopt when a line is too long or does not scan, the separator is missing, or a size is negative
// or runs past the file.
std::optional<TraceGroup> decodeTraceGroup(std::span<const std::uint8_t> file);

// The one-channel multi-channel file of a group: the first 130 bytes of the backing file with the
// mask's low byte set to 1, then the channel record of ordinal `channel`. nullopt when the backing
// file does not hold that record.
std::optional<std::vector<std::uint8_t>> singleChannelPart(std::span<const std::uint8_t> backing,
                                                           int channel);

struct FunctionResult {
    std::string title;
    int kind = 0;
    int slot = 0;
    int xAxisMapping = 0; // 1: logarithmic X axis of an FFT result
    TraceDescriptor descriptor;
    std::array<PlacedText, kInsertedTexts> texts{};
    DoubleSamples values;
};

// Reads at most the first 810000 bytes; nullopt when the kind is not a computed window's, the slot
// is not 0 to 4, the point count is not 1 to 100000 or the values run past the data.
std::optional<FunctionResult> decodeFunctionResult(std::span<const std::uint8_t> file);

} // namespace vk::files
