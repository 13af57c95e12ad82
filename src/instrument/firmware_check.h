#pragma once
// `Flash`: the firmware check that follows the identification of a current-family instrument.
// The decision is pure (chooseFirmwareImage, decideFirmwareUpgrade); `Flash` closes the session
// when an upgrade is due and hands the rest (messages, web page, the loader's start) to the
// program through the instrument hooks.
#include "instrument/instrument_state.h"
#include "platform/firmware/container_header.h"
#include "platform/link/session.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace vk::instrument {

// The result that ends a connection attempt silently: the session was closed to hand over to
// the firmware loader (or the download page).
inline constexpr int kLoaderHandOver = -9999;

// The latest versions 0 to 9 used when the container cannot be read.
inline constexpr std::array<double, firmware::kVersionCount> kBuiltInVersions{1.07, 2.11, 2.24, 3.05, 1.09,
                                                                              3.24, 4.24, 2.24, 1.05, 5.26};
// An installed version f is below a latest version V when f < V - kVersionTolerance.
inline constexpr double kVersionTolerance = 0.005;
// A Pavona IV below this version cannot be upgraded by the loader.
inline constexpr double kPavonaLoaderMinimum = 1.12;

// The firmware image (0 to 12) that upgrades an instrument of this band with firmware f, or -1.
int chooseFirmwareImage(int band, double firmwareVersion,
                        const std::array<double, firmware::kVersionCount>& latest);

enum class UpgradeRoute {
    PavonaDownload,   // Pavona IV too old for the loader: the download page and a warning
    StartLoader,      // the loader is started with `image`
    ContainerMissing, // an image is due but vers.dv is missing or incomplete: error and firmware page
};
struct FirmwareUpgrade {
    UpgradeRoute route = UpgradeRoute::StartLoader;
    int image = -1; // `typeScope`: the image to send, -1 for the Pavona IV route
};

// The container's first line as the check reads it: Missing when the file does not open (the
// built-in versions); otherwise the versions the line gave, the built-in ones standing for those
// it did not give, and Ok only when it gave all 23 values (whatever follows them).
firmware::ContainerRead latestVersionsFromLine(std::string_view firstLine);
firmware::ContainerRead readLatestVersions(const std::filesystem::path& container);

// What the check decides for this instrument, given the container's first line; nothing when no
// upgrade is due. An upgrade is handed to the loader only when the line gave all 23 values.
std::optional<FirmwareUpgrade> decideFirmwareUpgrade(const InstrumentState& state,
                                                     const firmware::ContainerRead& container);

// The container the program ships: vers.dv in the "upgrade" folder of the program folder, beside
// the loader.
std::filesystem::path firmwareContainerPath();
// The loader program: "loader" in the same folder.
std::filesystem::path loaderProgramPath();

// 0 when no upgrade is due; kLoaderHandOver when the session was closed for an upgrade.
int Flash(std::unique_ptr<link::Session>& session);

} // namespace vk::instrument
