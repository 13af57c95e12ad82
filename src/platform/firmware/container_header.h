#pragma once
// The first line of the firmware container vers.dv, which both programs read: ten versions and
// thirteen image sizes, separated by blanks, in the order version 0, size 0, size 1, version 1,
// size 2, size 3, version 2, size 4, size 5, then one version and one size for images 6 to 12.
// The images follow back to back.
#include <array>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace vk::firmware {

inline constexpr int kImageCount = 13;
inline constexpr int kVersionCount = 10;

struct ContainerHeader {
    std::array<double, kVersionCount> vers{};       // versions 0..9
    std::array<std::int64_t, kImageCount> taille{}; // image sizes in bytes
};

// Parses the first line (without its line feed; a trailing CR is a blank). Exactly 23 values, read
// in the C locale: versions finite decimal numbers, sizes integers 0..2^31-1. Anything else is
// nullopt.
std::optional<ContainerHeader> parseContainerHeader(std::string_view line);

// The first line of a container and the offset of the first image. nullopt when the stream fails
// or no line feed comes within the longest first line a container can have.
struct FirstLine {
    std::string text;
    std::uint64_t dataOffset = 0;
};
std::optional<FirstLine> readFirstLine(std::istream& in);

enum class ContainerStatus { Ok, Missing, Invalid };
struct ContainerRead {
    ContainerStatus status = ContainerStatus::Missing;
    ContainerHeader header;
};
// Reads the first line of a container file: Missing when it is not a readable regular file,
// Invalid when its first line does not give the 23 values.
ContainerRead readContainerHeader(const std::filesystem::path& container);

} // namespace vk::firmware
