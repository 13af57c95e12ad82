#pragma once
// How an image goes out: Intel-hex files line by line, the .elf image in 512-byte blocks after a
// size and checksum handshake.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vk::loader {

// Longest Intel-hex line accepted, without its line end.
inline constexpr std::size_t kMaxHexLine = 50;

struct HexLine {
    std::string text;       // without CR/LF
    std::uint64_t consumed; // bytes taken from the file, line end included
};

// Reads lines ended by LF or CRLF (the last one may have no end).
class HexLineReader {
public:
    explicit HexLineReader(std::istream& in) : in_(in) {}
    enum class Status { Line, End, TooLong, Failed };
    Status next(HexLine& line);

private:
    std::istream& in_;
};

inline constexpr std::size_t kElfBlock = 512;

// Bitwise complement of the 32-bit sum of the bytes.
std::uint32_t Checksum(std::span<const std::uint8_t> bytes);
// The answer to "START OK": size and checksum as 16 lower-case hexadecimal digits.
std::string handshakeText(std::uint32_t size, std::uint32_t checksum);
// The size of the next block when remaining bytes are left to send.
std::size_t nextBlockSize(std::size_t remaining);

// The .elf image read whole from its file; nullopt unless the file holds exactly size bytes.
std::optional<std::vector<std::uint8_t>> loadElfImage(const std::string& path, std::uint64_t size);

} // namespace vk::loader
