#pragma once
// The firmware container vers.dv: a first text line of 23 values (ten versions and thirteen image
// sizes), then the thirteen images back to back.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "loader/image_table.h"
#include "platform/firmware/container_header.h"

namespace vk::loader {

using firmware::ContainerHeader;
using firmware::ContainerRead;
using firmware::ContainerStatus;
using firmware::parseContainerHeader;
using firmware::readContainerHeader;
using firmware::readFirstLine;

// The container beside the loader.
std::filesystem::path containerPath();

// The images written out of a container; the files are deleted when this goes away.
class ExtractedImages {
public:
    ExtractedImages() = default;
    ~ExtractedImages();
    ExtractedImages(ExtractedImages&& other) noexcept;
    ExtractedImages& operator=(ExtractedImages&& other) noexcept;
    ExtractedImages(const ExtractedImages&) = delete;
    ExtractedImages& operator=(const ExtractedImages&) = delete;

    // fileCode: the path of each image (empty when none was written).
    const std::array<std::filesystem::path, kImageCount>& fileCode() const { return fileCode_; }
    const std::filesystem::path& path(int image) const {
        return fileCode_.at(static_cast<std::size_t>(image));
    }
    // Deletes the files now.
    void remove();

private:
    friend std::optional<ExtractedImages> extractImages(const std::filesystem::path&, const ContainerHeader&,
                                                        const std::filesystem::path&);
    std::array<std::filesystem::path, kImageCount> fileCode_;
};

// Writes the thirteen images of the container into folder, named after the image table and the
// versions. The sizes are checked against the file before anything is written; on any short read
// or failed write every file is removed and nullopt returned.
std::optional<ExtractedImages> extractImages(const std::filesystem::path& container,
                                             const ContainerHeader& header,
                                             const std::filesystem::path& folder);

} // namespace vk::loader
