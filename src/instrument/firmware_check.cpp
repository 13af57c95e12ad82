/*
 * Decides whether the connected instrument is due for new firmware and which image it needs. Flash
 * reads the container's first line, decideFirmwareUpgrade turns the model number into a band and
 * picks the route, and chooseFirmwareImage compares the installed version with the latest ones.
 * Built-in versions fill in for what the container does not give, so a decision is possible even
 * without it.
 */
#include "instrument/firmware_check.h"

#include "instrument/instrument_globals.h"
#include "instrument/instrument_hooks.h"
#include "instrument/instrument_session.h"
#include "instrument/model_band.h"
#include "platform/paths/paths.h"

namespace vk::instrument {

namespace {

// Versions are major + minor / 100 computed in floating point: a margin far below the
// hundredths keeps 1.12 from reading as 1.1199999.
constexpr double kVersionEpsilon = 1e-9;

// The bands the check distinguishes.
constexpr int kBandOldest = 1;
constexpr int kBandMiddle = 2;
constexpr int kBandDrl = 3;
constexpr int kBandQuillaven = 5;
constexpr int kBandSix = 6;
constexpr int kBandSeven = 7;

} // namespace

int chooseFirmwareImage(int band, double f, const std::array<double, firmware::kVersionCount>& v) {
    const auto below = [&](int version) {
        // With a latest version of 2.11 the limit is 2.105: an installed 2.10 counts as older,
        // while a 2.11 carrying rounding noise does not.
        return f < v[static_cast<std::size_t>(version)] - kVersionTolerance;
    };
    switch (band) {
    case kBandDrl:
        if (f < 2.0 && below(0)) return 0;
        if (f > 2.0 && below(1)) return 2;
        // A 3.x also passes the 2.0 test above, but falls through because it is not below the
        // latest 2.x. With the built-in versions, 3.01 is not below 2.11 but is below 3.05, which
        // gives image 6.
        if (f > 3.0 && below(3)) return 6;
        return -1;
    case kBandSix:
        return below(4) ? 7 : -1;
    case kBandSeven:
        if (f < 3.0 && below(2)) return 4;
        if (f > 3.0 && below(5)) return 8;
        if (f > 4.0 && below(6)) return 9;
        if (f > 5.0 && below(9)) return 12;
        return -1;
    case kBandQuillaven:
        return below(8) ? 11 : -1;
    default:
        return -1;
    }
}

namespace {

firmware::ContainerHeader builtInHeader() {
    firmware::ContainerHeader header;
    header.vers = kBuiltInVersions;
    return header;
}

firmware::ContainerRead fromScan(const firmware::ScannedLine& scan) {
    firmware::ContainerRead read;
    read.status = scan.count == firmware::kValueCount ? firmware::ContainerStatus::Ok
                                                      : firmware::ContainerStatus::Invalid;
    // The header is passed on even when the line is short, because the decision still uses its
    // versions.
    read.header = scan.header;
    return read;
}

} // namespace

firmware::ContainerRead latestVersionsFromLine(std::string_view firstLine) {
    return fromScan(firmware::scanContainerLine(firstLine, builtInHeader()));
}

firmware::ContainerRead readLatestVersions(const std::filesystem::path& container) {
    const auto scan = firmware::scanContainerFile(container, builtInHeader());
    if (!scan) return firmware::ContainerRead{firmware::ContainerStatus::Missing, builtInHeader()};
    return fromScan(*scan);
}

std::optional<FirmwareUpgrade> decideFirmwareUpgrade(const InstrumentState& state,
                                                     const firmware::ContainerRead& container) {
    const int band = ModelBand::of(state.modelNumber);
    if (band == kBandOldest || band == kBandMiddle) return std::nullopt;
    const double f = state.firmwareVersion;
    if (state.pavonaIV) {
        // A Pavona IV is settled here and never reaches the band table: at 1.12 or above it gets
        // no upgrade, below that the download page.
        if (f + kVersionEpsilon >= kPavonaLoaderMinimum) return std::nullopt;
        return FirmwareUpgrade{UpgradeRoute::PavonaDownload, -1};
    }
    // A file that opened gives its versions, even when its line is short.
    const bool opened = container.status != firmware::ContainerStatus::Missing;
    const int image = chooseFirmwareImage(band, f, opened ? container.header.vers : kBuiltInVersions);
    if (image < 0) return std::nullopt;
    const bool complete = container.status == firmware::ContainerStatus::Ok;
    // An incomplete container can still show that an image is due, but it must not reach the
    // loader, so the route changes and the image number is kept for the message.
    return FirmwareUpgrade{complete ? UpgradeRoute::StartLoader : UpgradeRoute::ContainerMissing, image};
}

std::filesystem::path firmwareContainerPath() {
    return paths::programFolder() / "upgrade" / "vers.dv";
}

std::filesystem::path loaderProgramPath() {
    return paths::programFolder() / "upgrade" / "loader";
}

int Flash(std::unique_ptr<link::Session>& session) {
    const auto upgrade =
        decideFirmwareUpgrade(instrumentGlobals().SetUp, readLatestVersions(firmwareContainerPath()));
    if (!upgrade) return 0;
    // Closed before the hook runs, so the hand-over starts with the session already gone. The
    // decision was copied out beforehand and does not depend on it.
    dvKT5833_close(session);
    instrumentHooks().firmwareUpgrade(*upgrade);
    return kLoaderHandOver;
}

} // namespace vk::instrument
