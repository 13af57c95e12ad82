// The KT6333 trace record decoded into volts, with and without filling the invalid samples.
#include "instrument/kt6333/kt6333_record.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vk::instrument::KT6333Volts out;
    vk::instrument::dvKT6333_makeDataReadable(std::span(data, size), true, out);
    vk::instrument::dvKT6333_makeDataReadable(std::span(data, size), false, out);
    return 0;
}
