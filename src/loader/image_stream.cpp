#include "loader/image_stream.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <system_error>

#include <fmt/format.h>

namespace vk::loader {

HexLineReader::Status HexLineReader::next(HexLine& line) {
    line.text.clear();
    line.consumed = 0;
    int c = 0;
    bool tooLong = false;
    while ((c = in_.get()) != std::char_traits<char>::eof()) {
        ++line.consumed;
        if (c == '\n') break;
        line.text.push_back(static_cast<char>(c));
        if (line.text.size() > kMaxHexLine + 1) tooLong = true; // room for a CR before the LF
        if (tooLong) break;
    }
    if (in_.bad()) return Status::Failed;
    if (!line.text.empty() && line.text.back() == '\r' && c == '\n') line.text.pop_back();
    if (tooLong || line.text.size() > kMaxHexLine) return Status::TooLong;
    if (line.consumed == 0) return Status::End;
    return Status::Line;
}

std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = std::accumulate(bytes.begin(), bytes.end(), std::uint32_t{0},
                                        [](std::uint32_t acc, std::uint8_t b) { return acc + b; });
    return ~sum;
}

std::string handshakeText(std::uint32_t size, std::uint32_t checksum) {
    return fmt::format("{:08x}{:08x}", size, checksum);
}

std::size_t nextBlockSize(std::size_t remaining) {
    return std::min(remaining, kElfBlock);
}

std::optional<std::vector<std::uint8_t>> loadElfImage(const std::string& path, std::uint64_t size) {
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) != size || ec) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (static_cast<std::uint64_t>(in.gcount()) != size) return std::nullopt;
    return bytes;
}

} // namespace vk::loader
