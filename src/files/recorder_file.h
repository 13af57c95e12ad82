#pragma once
// Recorder files (.rec): the KT2xxx line's frame recordings (kind 3, little-endian) and the DRL
// models' long and short block recordings (kinds 1 and 2, big-endian). Bytes in; up to five traces
// of double samples in raw units and the time record of every block, or error 7.
#include "files/decode_result.h"
#include "files/trace_model.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace vk::files {

namespace recorder_kind {
inline constexpr int Long = 1;
inline constexpr int Short = 2;
inline constexpr int Frames = 3; // KT2xxx line
} // namespace recorder_kind

inline constexpr std::size_t kRecPeekBytes = 64;     // read before the kind is known
inline constexpr std::size_t kRecLongBytes = 804136; // kind 1 without block header
inline constexpr std::size_t kRecShortBytes = 40536; // kind 2 without block header
inline constexpr std::size_t kRecMaxFrames = 100000; // kind 3 frames read at most
inline constexpr std::int32_t kRecFrameBlockLength = 100000;
inline constexpr double kRecFrameSeconds = 0.2;
inline constexpr std::size_t kRecBlockSamplesLong = 50000; // L / 4 of the long kind
inline constexpr std::size_t kRecHeaderSearchBytes = 250;
inline constexpr int kRecDurationCount = 12;

// One block of a recording, as the file holds it.
struct RecorderTime {
    std::int32_t startTime = 0; // seconds since 1970
    std::int32_t blockTime = 0; // end of the block: time of its last sample
    std::int32_t thirdTime = 0;
    double sampleTotal = 0;
    std::int32_t blockLength = 0; // samples per block
    std::array<std::int32_t, 4> further{};
    bool operator==(const RecorderTime&) const = default;
};

// Start of a kind-3 recording as written at offset 42: year, month, day, hour, minute, second.
struct RecordingDate {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct Recording {
    int kind = 0;
    std::array<Trace, kSlotCount> traces{}; // secondsPerDivision 0: no trace in that slot
    std::vector<RecorderTime> times;
};

struct RecordingResult {
    int error = 0; // 0, or the ErrorNumber to show
    Recording recording;
    bool ok() const { return error == 0; }
};

// The kind from the file's first bytes and size: ".rec" within the first 25 bytes (any case) is
// kind 3; else kind 1 when the file is 804136 bytes or "#6804" is within its first 20 bytes; else 2.
int recorderKind(std::span<const std::uint8_t> head, std::uintmax_t fileSize);

// The start date text at offset 42 ("%i-%i-%i_%i-%i-%i"); nullopt when it does not scan.
std::optional<RecordingDate> recordingDate(std::span<const std::uint8_t> file);

// Navigation lists only files whose first four bytes are ".rec" (case-sensitive).
bool isNavigableRecording(std::span<const std::uint8_t> head);

// Kind 3: startTime is the converted start date (0 when none).
RecordingResult dvKT2xxx_TransformRecData(std::span<const std::uint8_t> file, std::int32_t startTime);
// Kinds 1 and 2.
RecordingResult dvDRL9676_TransformRecData(std::span<const std::uint8_t> file, int kind);

// Reads the whole file (bounded) and decodes it by kind; error 7 when it is missing, unreadable
// or does not decode.
RecordingResult dvDRL9676_FileRecToGraph(const std::filesystem::path& path, int kind, std::int32_t startTime);

// The largest file any recording kind can be read from.
inline constexpr std::size_t kRecMaxFileBytes = 192 + 5 * 64 + kRecMaxFrames * 5 * 4 + 64;

} // namespace vk::files
