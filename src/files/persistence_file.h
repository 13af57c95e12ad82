#pragma once
// Persistence files (.per, 44044 bytes): the scale of an accumulated intensity display and its map
// of 176 rows by 250 cells. Bytes in; a layer (descriptor, map, persistence mode) or error 7. The
// preparation and merge of stacked layers are pure functions on the maps.
#include "files/trace_model.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace vk::files {

inline constexpr std::size_t kPersistenceFileBytes = 44044;
inline constexpr std::size_t kPersistenceMapAt = 44;
inline constexpr std::size_t kPersistenceRows = 176;
inline constexpr std::size_t kPersistenceColumns = 250;
inline constexpr std::size_t kPersistenceMapBytes = kPersistenceRows * kPersistenceColumns;
inline constexpr std::uint8_t kPlainPersistenceMode = 48;
inline constexpr std::uint8_t kEmptyCell = 16;
inline constexpr int kPersistenceLayers = 4; // slots 0 to 3
// The group reader opens embedded files of this size as persistence layers; the reader reads at
// most this much of a file.
inline constexpr std::size_t kPersistenceReadBytes = 3220000;

using PersistenceMap = std::vector<std::uint8_t>;

struct PersistenceLayer {
    TraceDescriptor descriptor; // kindFlag 888, pointCount 44000
    PersistenceMap map;         // rows of 250 cells
    std::uint8_t mode = kPlainPersistenceMode;
};

struct PersistenceResult {
    int error = 0; // 0, or the ErrorNumber to show
    PersistenceLayer layer;
    bool ok() const { return error == 0; }
};

PersistenceResult dvDRL9676_TransformPersData(std::span<const std::uint8_t> file);
// Reads the file (bounded) and decodes it; error 7 when it is missing, unreadable or short.
PersistenceResult dvDRL9676_FilePersToGraph(const std::filesystem::path& path);

// Cells equal to the mode become empty (16); outside the plain mode every cell above 16 moves to
// the colour band of `slot`: + slot x 8 - mode + 16, modulo 256.
void preparePersistenceLayer(PersistenceMap& map, std::uint8_t mode, int slot);
// The plain mode shows the layer below through empty cells; other modes keep the greater value.
void mergePersistenceLayer(PersistenceMap& map, std::span<const std::uint8_t> below, std::uint8_t mode);

} // namespace vk::files
