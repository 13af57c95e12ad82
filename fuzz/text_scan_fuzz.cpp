// The scanning half of the format language: a program of reads taken from the input's first bytes
// run over the rest of the input as the source text.
#include "platform/text/scan.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// One scanner carries its position from operation to operation. After each of them the position
// must neither have moved back nor have passed the end of the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const std::size_t ops = 1 + data[0] % 16;
    // Three setup bytes and one byte per operation come before the text. With data[0] = 5 there
    // are 6 operations, so the text starts at byte 9 and an input of exactly 9 bytes scans an
    // empty text.
    if (size < 3 + ops) return 0;
    const std::string_view source(reinterpret_cast<const char*>(data + 3 + ops), size - 3 - ops);
    vk::text::TextScanner scan(source, data[1] % 32, data[2] == 0xFF ? std::string_view::npos : data[2]);
    for (std::size_t i = 0; i < ops; ++i) {
        const std::uint8_t op = data[3 + i];
        const std::size_t before = scan.position();
        switch (op % 12) {
        case 0:
            (void)scan.readInt();
            break;
        case 1:
            (void)scan.readIntByte();
            break;
        case 2:
            (void)scan.readHex();
            break;
        case 3:
            (void)scan.readDouble();
            break;
        case 4:
            (void)scan.readChar();
            break;
        case 5:
            (void)scan.readWord();
            break;
        // The shift binds tighter than the or: op 0x36 (54 % 12 = 6) passes 0x03 | 0x20, which is
        // '#'.
        case 6:
            (void)scan.readUntil(static_cast<char>(op >> 4 | 0x20));
            break;
        case 7:
            (void)scan.skipToDigit();
            break;
        case 8:
            (void)scan.skip(op >> 4);
            break;
        // The literal is a prefix of the text itself, at most 15 characters: op 0x09 gives an
        // empty one, op 0x15 (21 % 12 = 9) the first character.
        case 9:
            (void)scan.literal(source.substr(0, op >> 4));
            break;
        case 10:
            (void)scan.readUnsignedBytes(op >> 4);
            break;
        default:
            (void)scan.rest();
            break;
        }
        if (scan.position() < before || scan.position() > source.size()) __builtin_trap();
    }
    return 0;
}
