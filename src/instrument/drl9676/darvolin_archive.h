#pragma once
// `DarvolinFileTransfer`: fetches a file of an Ethernet instrument's web content (the remote
// viewer's archive) into a PC file.
#include "platform/link/session.h"

#include <cstddef>
#include <filesystem>

namespace vk::instrument {

// The name of the remote viewer's archive on the instrument.
inline constexpr const char* kRemoteViewerArchive = "DarvolinIV.jar";
// The largest archive taken; a larger block is refused.
inline constexpr std::size_t kRemoteViewerArchiveMax = 32u * 1024 * 1024;

// Asks for the instrument's web file named by file's base name and writes its bytes to file (an
// explicit path: the caller runs the archive from the same path). 0, or -1 when the reply is not
// a whole block, the block is larger than the cap, the name cannot be quoted or the file cannot
// be written. The time-out is back at 2000 ms on every return.
int DarvolinFileTransfer(link::Session& session, const std::filesystem::path& file);

} // namespace vk::instrument
