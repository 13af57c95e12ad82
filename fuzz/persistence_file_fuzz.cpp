// Persistence files and the preparation of their layers.
#include "files/persistence_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Only a successful decode goes on to the layer steps, where the prepared map is merged with its
// own unprepared copy.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = vk::files::dvDRL9676_TransformPersData(std::span<const std::uint8_t>(data, size));
    if (r.ok()) {
        // Copied before the preparation so that the merge gets the map as decoded.
        const auto below = r.layer.map;
        vk::files::preparePersistenceLayer(r.layer.map, r.layer.mode, size % 4);
        vk::files::mergePersistenceLayer(r.layer.map, below, r.layer.mode);
    }
    return 0;
}
