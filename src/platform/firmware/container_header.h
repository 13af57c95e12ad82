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
inline constexpr int kValueCount = kImageCount + kVersionCount;

struct ContainerHeader {
    std::array<double, kVersionCount> vers{};       // versions 0..9
    std::array<std::int64_t, kImageCount> taille{}; // image sizes in bytes
};

// The first line read value by value as "%f %i %i %f %i %i ... %f %i" reads it, in the C locale:
// blanks are skipped before each value; a version is a decimal number (optional sign, digits with
// an optional point, optional exponent); a size is an int read as "%i" reads it (optional sign,
// then "0x"/"0X" and hexadecimal digits, or a leading 0 and octal digits, or decimal digits).
// Each value takes the longest text that can begin such a number; when that text is not a whole
// number (a lone sign, "0x" without a digit, "1e"), or a size does not fit an int, the scan
// stops there. The values not read keep those of `initial`.
struct ScannedLine {
    int count = 0; // values read, 0 to 23
    ContainerHeader header;
    std::size_t end = 0; // offset of the text after the last value read
};
ScannedLine scanContainerLine(std::string_view line, const ContainerHeader& initial = {});

// The loader's rule for the first line (without its line feed; a trailing CR is a blank): exactly
// 23 values and nothing but blanks after them, every size at least 0. Anything else is nullopt.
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
// Reads the first line of a container file by the loader's rule: Missing when it is not a
// readable regular file, Invalid when its first line does not give exactly the 23 values.
ContainerRead readContainerHeader(const std::filesystem::path& container);

// The first line of a container as the main program's firmware check reads it: nullopt when the
// file does not open; otherwise the scan of its first line from `initial`, whatever follows the
// 23rd value (`end` is then of no use).
std::optional<ScannedLine> scanContainerFile(const std::filesystem::path& container,
                                             const ContainerHeader& initial);

} // namespace vk::firmware
