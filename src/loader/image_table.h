#pragma once
// The thirteen firmware images of the container: file names, versions, link speeds, boot-loader
// rules, erase thresholds, and what the user is told to do for each.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "loader/loader_texts.h"
#include "platform/firmware/container_header.h"

namespace vk::loader {

inline constexpr int kImageCount = firmware::kImageCount;
inline constexpr int kVersionCount = firmware::kVersionCount;

// Boot-loader generation rule of an image (the "BOOTLOAD *V2." banner).
enum class GenerationRule { Any, RefusesV2, NeedsV2 };

struct ImageInfo {
    std::string_view stem;      // file name before "_<version>"
    std::string_view extension; // ".hex" or ".elf"
    int versionIndex;           // which of the ten versions names the file
    int typeCom;                // index into the link-speed table
    GenerationRule generation;
    bool binRejected;            // a ".bin" request releases the port
    bool usb;                    // the user connects the USB cable (else the serial cable)
    bool elf;                    // sent in blocks after the size/checksum handshake (else Intel-hex lines)
    std::int64_t eraseThreshold; // Intel-hex: erasing starts above this count (0 for the .elf image)
};

inline constexpr std::int64_t kProgrammingOffset = 5000; // programming starts this much later

// The link speeds by typeCom: 921600, 115200, 460800, 57600.
inline constexpr std::array<int, 4> kLinkSpeeds{921600, 115200, 460800, 57600};

// nullopt for an index outside 0..12.
std::optional<ImageInfo> imageInfo(int image);
int linkSpeed(int image);

// "dv8-M_1.07.hex": the stem, the version with two decimals (C locale), the extension.
std::string imageFileName(int image, double version);

// The first pop-up of Start: which cable to connect.
TextId linkPrompt(int image);

// The instruction pop-up: photo, optional placement of the photo, and its two texts.
struct InstructionLayout {
    int photo;
    std::optional<int> photoLeft;
    std::optional<int> photoTop;
    TextId first;
    TextId second;
};
InstructionLayout instructionLayout(int image);
std::string instructionText(int image, int langue);

} // namespace vk::loader
