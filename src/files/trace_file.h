#pragma once
// Reading a trace file and decoding it with the decoder its header and size choose. No UI: the
// channel and column choices are asked through hooks that the UI fills.
#include "files/current_family.h"
#include "files/decode_result.h"
#include "files/decoder_choice.h"
#include "files/text_trace.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace vk::files {

// No trace file is longer than a multi-channel file of four channels; the older families read at
// most 805000 bytes. Longer files are read only this far (and refused by the size checks).
inline constexpr std::size_t kMaxTraceFileBytes = kMultiHeaderBytes + 4 * kMultiRecordBytes;
inline constexpr std::size_t kOlderFamilyReadBytes = 805000;

// The most bytes of a file that its decoder reads (the backing copy of a trace holds no more):
// kMaxTraceFileBytes for the current family, kOlderFamilyReadBytes for the older families. Bytes
// past it are ignored. A text trace is read by lines and gets no backing copy.
std::size_t traceFileByteLimit(const DecoderChoice& choice);

struct TraceDecodeHooks {
    ChannelChooser chooseChannel; // channel-choice dialog of multi-channel files
    ColumnChooser chooseColumn;   // column-choice dialog of text traces
};

struct TraceFileOutcome {
    DecoderChoice choice{TraceDecoder::KT5833};
    // Always set by the readers below (the older families' files are decoded from their first
    // 805000 bytes).
    std::optional<DecodeResult> result;
    // The bytes that decodeTraceFile read and decoded: the file's first traceFileByteLimit(choice)
    // bytes (all of a shorter file), which its backing copy holds. Empty for a text trace.
    std::vector<std::uint8_t> bytes;
};

// When the file is missing: the error to show (18 when the user chose it, 22 for a file of the
// program's own) and MemoChannel cleared. nullopt when the file exists.
std::optional<int> missingTraceFileError(const std::filesystem::path& path, bool userFlag, int& memoChannel);

// Decodes bytes that are a whole file of fileSize bytes (or its first kMaxTraceFileBytes).
// memoChannel is cleared unless the multi-channel decoder reads it (which clears it as well).
TraceFileOutcome decodeTraceBytes(std::span<const std::uint8_t> file, std::uintmax_t fileSize,
                                  const TraceDecodeHooks& hooks, int& memoChannel);

// Reads the file (once, no further than its decoder reads) and decodes it as above; an unreadable
// file gives error 7.
TraceFileOutcome decodeTraceFile(const std::filesystem::path& path, const TraceDecodeHooks& hooks,
                                 int& memoChannel);

} // namespace vk::files
