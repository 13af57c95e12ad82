// The setup file read back for a restore: any bytes, as the command that would send them.
#include "instrument/drl9676/setup_save.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    volatile std::size_t sink = 0;
    if (const auto command = vk::instrument::setupRestoreCommand(file.substr(0, 2000)))
        sink = command->size();
    (void)sink;
    return 0;
}
