#pragma once
// A file read from its start into memory. The buffer is sized from the file's size when it was
// opened, so a file that does not change meanwhile arrives in one read; a file that grows is read
// on up to the caller's limit, one that shrinks gives the bytes it still has. The limit bounds
// what is read and allocated, whatever size the file claims.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vk::paths {

class FileReader {
public:
    explicit FileReader(const std::filesystem::path& file);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Open for reading, with its size known.
    bool isOpen() const { return fd_ >= 0; }
    // The file's size when it was opened.
    std::uintmax_t size() const { return size_; }

    // Reads on from where the last read stopped, appending to `bytes` until it holds maxBytes or
    // the file ends. False on a read error (bytes then holds what was read before it).
    bool readUpTo(std::vector<std::uint8_t>& bytes, std::size_t maxBytes);
    bool readUpTo(std::string& bytes, std::size_t maxBytes);

private:
    int fd_ = -1;
    std::uintmax_t size_ = 0;
    bool ended_ = false;
};

} // namespace vk::paths
