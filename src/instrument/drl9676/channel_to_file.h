#pragma once
// `dvDRL9676_channelToFile`: has the instrument store one channel's trace in its memory under a
// temporary name, then fetches it (and deletes it there).
#include "platform/link/session.h"

#include <filesystem>

namespace vk::instrument {

// The trace of channel (1 to 4) into target (the caller passes the transfer file of the work
// folder). 0 or the negative status of the fetch.
link::Status dvDRL9676_channelToFile(link::Session& session, const std::filesystem::path& target,
                                     int channel);

} // namespace vk::instrument
