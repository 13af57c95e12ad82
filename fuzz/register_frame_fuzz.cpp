// KT7833 register frames and replies from arbitrary bytes.
#include "instrument/kt7833/kt7833_files.h"
#include "instrument/kt7833/register_frame.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Each parser gets the same bytes independently of the others; a frame that parses is also passed
// to buildFrame, which thus runs on field values taken from the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vk::instrument::kt7833;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto frame = parseFrame(bytes)) buildFrame(*frame);
    parseReply(bytes);
    oneWordValue(bytes);
    traceSamples(bytes, kMaxSamples);
    parseSetupRegisters(std::span(data, size));
    return 0;
}
