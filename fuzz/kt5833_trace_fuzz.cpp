// The KT5833 family's trace decoder on arbitrary file bytes.
#include "files/older/older_traces.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto r = vk::files::dvKT5833_TransformData(std::span(data, size));
    if (r.ok() && vk::files::sampleCount(r.trace.samples) > vk::files::kMaxInt16Samples) __builtin_trap();
    return 0;
}
