#include "instrument/driver/block_header.h"

namespace vk::instrument {

std::optional<BlockHeader> parseBlockHeader(std::string_view bytes) {
    if (bytes.size() < 2 || bytes[0] != '#' || bytes[1] < '1' || bytes[1] > '9') return std::nullopt;
    BlockHeader h;
    h.digits = static_cast<std::size_t>(bytes[1] - '0');
    if (bytes.size() < h.headerBytes()) return std::nullopt;
    for (std::size_t i = 0; i < h.digits; ++i) {
        const char c = bytes[2 + i];
        if (c < '0' || c > '9') return std::nullopt;
        h.length = h.length * 10 + static_cast<std::size_t>(c - '0');
    }
    return h;
}

} // namespace vk::instrument
