// Definite-length block headers: the strict parser, the KT5833 two-part reply length and the
// KT6333 stored-file block.
#include "instrument/driver/block_header.h"
#include "instrument/kt5833/adif_reply.h"
#include "instrument/kt6333/kt6333_names.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vk::instrument::parseBlockHeader(bytes);
    vk::instrument::kt5833::remainingReplyBytes(bytes);
    const auto block = vk::instrument::kt6333::storedBlock(std::span(data, size));
    if (block.status == 0 && block.bytes.size() > size) __builtin_trap();
    return 0;
}
