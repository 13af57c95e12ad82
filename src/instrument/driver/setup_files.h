#pragma once
// The setup files of the families whose drivers fill a buffer (KT5833, KT7833): a save writes the
// first 150 bytes of the driver's 200-byte buffer (zero beyond what it filled) to the file, a
// restore hands the driver the file's bytes from the first marker within its first 100 bytes
// ('#' for the KT5833 learn string, ':' for the KT7833 registers).
#include "platform/link/session.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace vk::instrument {

using SetupExchange = link::Status (*)(link::Session&, std::int16_t, std::span<std::uint8_t>);

inline constexpr std::size_t kSetupFileBytes = 150;
inline constexpr std::size_t kSetupMarkerWindow = 100;

link::Status saveSetupBuffer(link::Session& session, const std::filesystem::path& file,
                             SetupExchange exchange);
// kFileNotFound for a missing file, kFileOpenError for an unreadable one, kWrongFileKind without
// the marker.
link::Status restoreSetupFile(link::Session& session, const std::filesystem::path& file, char marker,
                              SetupExchange exchange);

} // namespace vk::instrument
