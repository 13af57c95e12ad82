#pragma once
// Repacks a small zip archive written by the workbook library: the same entries in the same order,
// some parts' data replaced by pieces compressed elsewhere. Reads only what a plain archive without
// zip64 or data descriptors holds (what the library writes).
#include "analysis/excel/deflate_piece.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::analysis::excel {

inline constexpr std::string_view kWorkbookNotWritten = "the workbook cannot be written";
inline constexpr std::string_view kWorkbookTooLarge = "the workbook is too large";

class ZipArchive {
public:
    // Empty when the bytes are not such an archive.
    static std::optional<ZipArchive> parse(std::string archive);

    // The uncompressed data of a part; empty when it is missing or cannot be read.
    std::optional<std::string> part(const std::string& name) const;

    // Writes the archive to out with each part named in replaced holding those pieces instead.
    // Empty on success; otherwise why not.
    std::string writeTo(std::FILE* out,
                        const std::map<std::string, std::vector<DeflatedPiece>>& replaced) const;

private:
    struct Entry {
        std::string name;
        std::size_t central = 0; // offset of its central directory record
        std::size_t local = 0;   // offset of its local header
        std::size_t dataStart = 0;
        std::uint16_t method = 0;
        std::uint32_t compressed = 0;
        std::uint32_t size = 0;
        std::size_t centralLength = 0;
    };
    std::string bytes_;
    std::vector<Entry> entries_;
};

} // namespace vk::analysis::excel
