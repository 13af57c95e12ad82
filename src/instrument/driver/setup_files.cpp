/*
 * Both directions share one caller-supplied exchange function, called with 1 to fill a buffer and
 * with 0 to send one. When saving, a negative exchange status is returned before the file is
 * touched, so an earlier setup file survives a failed read.
 */
#include "instrument/driver/setup_files.h"

#include "instrument/driver_status.h"
#include "platform/paths/atomic_file.h"

#include <string_view>
#include <system_error>
#include <vector>

namespace vk::instrument {

namespace {
constexpr std::size_t kBufferBytes = 200;
constexpr std::size_t kLargestSetupFile = 4096;
} // namespace

link::Status saveSetupBuffer(link::Session& session, const std::filesystem::path& file,
                             SetupExchange exchange) {
    std::vector<std::uint8_t> buffer(kBufferBytes, 0);
    const link::Status s = exchange(session, 1, buffer);
    if (s < 0) return s;
    if (!paths::writeFileAtomically(file, std::span(buffer).first(kSetupFileBytes)))
        return driver_status::kFileWriteError;
    return s;
}

link::Status restoreSetupFile(link::Session& session, const std::filesystem::path& file, char marker,
                              SetupExchange exchange) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return driver_status::kFileNotFound;
    auto data = paths::readWholeFile(file, kLargestSetupFile);
    if (!data) return driver_status::kFileOpenError;
    // The search covers 100 characters at most, so a marker at index 100 or later counts as
    // absent. With the marker at index 12 of a 60-byte file, the last 48 bytes are sent.
    const auto at = std::string_view(*data).substr(0, kSetupMarkerWindow).find(marker);
    if (at == std::string_view::npos) return driver_status::kWrongFileKind;
    std::vector<std::uint8_t> bytes(data->begin() + static_cast<std::ptrdiff_t>(at), data->end());
    return exchange(session, 0, bytes);
}

} // namespace vk::instrument
