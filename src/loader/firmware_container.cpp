#include "loader/firmware_container.h"

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/paths/paths.h"

namespace vk::loader {

namespace fs = std::filesystem;

namespace {

bool copyBytes(std::ifstream& in, std::ofstream& out, std::int64_t count) {
    std::vector<char> buffer(64 * 1024);
    while (count > 0) {
        const auto chunk = static_cast<std::streamsize>(std::min<std::int64_t>(count, std::ssize(buffer)));
        in.read(buffer.data(), chunk);
        if (in.gcount() != chunk) return false;
        out.write(buffer.data(), chunk);
        if (!out) return false;
        count -= chunk;
    }
    return true;
}

} // namespace

fs::path containerPath() {
    return vk::paths::programFolder() / "vers.dv";
}

ExtractedImages::~ExtractedImages() {
    remove();
}

ExtractedImages::ExtractedImages(ExtractedImages&& other) noexcept : fileCode_(std::move(other.fileCode_)) {
    for (auto& p : other.fileCode_)
        p.clear();
}

ExtractedImages& ExtractedImages::operator=(ExtractedImages&& other) noexcept {
    if (this != &other) {
        remove();
        fileCode_ = std::move(other.fileCode_);
        for (auto& p : other.fileCode_)
            p.clear();
    }
    return *this;
}

void ExtractedImages::remove() {
    for (auto& p : fileCode_) {
        if (p.empty()) continue;
        std::error_code ec;
        fs::remove(p, ec);
        p.clear();
    }
}

std::optional<ExtractedImages> extractImages(const fs::path& container, const ContainerHeader& header,
                                             const fs::path& folder) {
    std::ifstream in(container, std::ios::binary);
    if (!in) return std::nullopt;
    auto first = readFirstLine(in);
    if (!first) return std::nullopt;

    // Every size is checked against what the file holds before a byte is written.
    std::error_code ec;
    const auto fileSize = fs::file_size(container, ec);
    if (ec) return std::nullopt;
    std::uint64_t total = first->dataOffset;
    for (auto size : header.taille) {
        if (size < 0) return std::nullopt;
        total += static_cast<std::uint64_t>(size);
    }
    if (total > fileSize) return std::nullopt;

    ExtractedImages images;
    for (int image = 0; image < kImageCount; ++image) {
        const auto info = *imageInfo(image);
        auto path = folder / imageFileName(image, header.vers[static_cast<std::size_t>(info.versionIndex)]);
        images.fileCode_[static_cast<std::size_t>(image)] = path;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out || !copyBytes(in, out, header.taille[static_cast<std::size_t>(image)])) return std::nullopt;
        out.close();
        if (!out) return std::nullopt;
    }
    return images;
}

} // namespace vk::loader
