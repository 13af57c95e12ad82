// An Intel-hex image file as the loader reads it, line by line, with the bytes taken per line.
#include "loader/image_stream.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    vk::loader::HexLineReader reader(in);
    vk::loader::HexLine line;
    std::uint64_t consumed = 0;
    for (;;) {
        const auto status = reader.next(line);
        if (status != vk::loader::HexLineReader::Status::Line) break;
        if (line.text.size() > vk::loader::kMaxHexLine) __builtin_trap();
        consumed += line.consumed;
        if (consumed > size) __builtin_trap();
    }
    return 0;
}
