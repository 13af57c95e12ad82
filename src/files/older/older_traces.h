#pragma once
// The older families' trace decoders: the KT5833 family's AdifTraceFile (text header and a block of
// sample bytes), the KT6333 family's record ("KT6333_TRC", 1054 header bytes, sample bytes) and
// the KT7833 family's file composed by its driver ("KT7833*N*V*P*T#", sample bytes). Bytes in; a
// descriptor with 16-bit samples in raw units, or error 7 for a file that does not hold what its
// header promises (missing fields, counts beyond the file or above 50000 points, table indexes
// outside the tables, a KT6333 validity pattern of length 0 or above 500, a zero divisor).
#include "files/decode_result.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace vk::files {

DecodeResult dvKT5833_TransformData(std::span<const std::uint8_t> file);
DecodeResult dvKT6333_TransformData(std::span<const std::uint8_t> file);
DecodeResult dvKT7833_TransformData(std::span<const std::uint8_t> file);

// Read at most the first 805000 bytes of the file and decode them; a missing or unreadable file
// gives error 7 as well.
DecodeResult dvKT5833_FileToGraph(const std::filesystem::path& path);
DecodeResult dvKT6333_FileToGraph(const std::filesystem::path& path);
DecodeResult dvKT7833_FileToGraph(const std::filesystem::path& path);

} // namespace vk::files
