#pragma once
// The header of a definite-length block as the older families send it: '#', one digit d (1 to
// 9), d decimal digits giving the length L. Parsed strictly: nothing but digits, the whole header
// present.
#include <cstddef>
#include <optional>
#include <string_view>

namespace vk::instrument {

struct BlockHeader {
    std::size_t digits = 0; // d
    std::size_t length = 0; // L
    std::size_t headerBytes() const { return 2 + digits; }
};

// bytes starts at the '#'.
std::optional<BlockHeader> parseBlockHeader(std::string_view bytes);

} // namespace vk::instrument
