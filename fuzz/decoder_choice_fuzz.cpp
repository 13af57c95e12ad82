// The trace opener's choice of decoder from a file's first bytes and its size (the size is the
// input's first eight bytes, so sizes that disagree with the bytes are tried too).
#include "files/decoder_choice.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    std::uint64_t fileSize = 0;
    std::memcpy(&fileSize, data, 8);
    const std::span<const std::uint8_t> header(data + 8, size - 8);
    const auto choice = vk::files::chooseDecoder(header, fileSize);
    (void)vk::files::zoomPreset(choice.kind);
    // And with the size the bytes really have.
    (void)vk::files::chooseDecoder(header, header.size());
    return 0;
}
