#pragma once
// The current family's trace decoders: the DRL models' ScpiTraceFile, the Quillaven handhelds'
// HandheldTraceFile and the KT2xxx line's MultiChannelTraceFile. Bytes in; a descriptor with
// double samples in raw units, or an error number (7 invalid format, 36 empty multi-channel file).
#include "files/decode_result.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vk::files {

inline constexpr std::size_t kScpiHeaderBytes = 34;
inline constexpr std::size_t kScpi12BitFileBytes = 100034;
inline constexpr std::size_t kHandheldFileBytes = 10036;
inline constexpr std::size_t kMultiHeaderBytes = 130;
inline constexpr std::size_t kMultiRecordBytes = 400064;
inline constexpr std::size_t kMultiMaskAt = 128; // channel mask, low byte first
inline constexpr std::size_t kMultiRecordPoints = 100000;

// One entry of the channel choice: label "CH<n>", value the record's ordinal in the file.
struct ChannelChoiceItem {
    std::string label;
    int value = 0;
    bool operator==(const ChannelChoiceItem&) const = default;
};
// Asks the user which channel to show (the channel-choice dialog) and returns the chosen item's
// value. Without a chooser the first present channel is taken.
using ChannelChooser = std::function<int(const std::vector<ChannelChoiceItem>& items)>;

DecodeResult dvDRL9676_TransformData(std::span<const std::uint8_t> file);
DecodeResult dvQuillaven_TransformData(std::span<const std::uint8_t> file);
// Reads and clears memoChannel whatever the outcome.
DecodeResult dvKT2xxx_TransformData(std::span<const std::uint8_t> file, int& memoChannel,
                                    const ChannelChooser& chooseChannel);

// The decoding of dvDRL9676_FileToGraph: kind 3 is the multi-channel decoder; otherwise a file of
// exactly 10036 bytes is a handheld file and any other a ScpiTraceFile. memoChannel is cleared on
// every path, so a file not decoded by the multi-channel decoder never leaves it set.
DecodeResult decodeCurrentFamily(std::span<const std::uint8_t> file, int kind, int& memoChannel,
                                 const ChannelChooser& chooseChannel);

} // namespace vk::files
