/*
 * Requests one file by name, reads the block's length, then its bytes, and replaces the PC file
 * only when all of them have arrived. When the reply is malformed, too large or short, the link is
 * drained before -1 is returned, so that leftovers are not read as a later reply.
 */
#include "instrument/drl9676/darvolin_archive.h"

#include "instrument/binary_block.h"
#include "instrument/drl9676/dialogue.h"
#include "platform/paths/atomic_file.h"
#include "platform/text/quotable.h"

#include <vector>

namespace vk::instrument {

namespace {
constexpr int kArchiveTimeoutMs = 4000;
} // namespace

int DarvolinFileTransfer(link::Session& session, const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (name.empty() || !text::isQuotableText(name)) return -1;
    drl9676::TimeoutScope timeout(session, drl9676::kNormalTimeout);
    if (session.write("ZC:HTTP? \"/" + name + "\"\r") < 0) return -1;
    session.setTimeout(kArchiveTimeoutMs);
    const auto length = readBlockLength(session);
    if (!length) {
        session.drainAndFlush();
        return -1;
    }
    if (*length > kRemoteViewerArchiveMax) {
        session.drainAndFlush();
        return -1;
    }
    // Two bytes follow the block and stay out of the file: a length of 1000 reads 1002 bytes and
    // writes 1000.
    std::vector<std::uint8_t> data(*length + 2);
    std::size_t received = 0;
    session.setSuppressEnd(true);
    session.read(data, received);
    session.setSuppressEnd(false);
    if (received != data.size()) {
        session.drainAndFlush();
        return -1;
    }
    if (!paths::writeFileAtomically(file, std::span<const std::uint8_t>(data.data(), *length))) return -1;
    return 0;
}

} // namespace vk::instrument
