// KT5833 trace reply headers.
#include "instrument/kt5833/adif_reply.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Parses arbitrary bytes as a CH1 reply; a refused header is a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto header = vk::instrument::kt5833::parseAdifHeader(bytes, "CH1");
    // A start equal to size passes, since a header may end the input with no data after it.
    if (header && header->dataStart > size) __builtin_trap();
    return 0;
}
