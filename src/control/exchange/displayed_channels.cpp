#include "control/exchange/displayed_channels.h"

#include "instrument/drl9676/dialogue.h"
#include "instrument/instrument_globals.h"

#include <algorithm>

namespace vk::control {

namespace {
constexpr std::size_t kStateReplyBytes = 100;
constexpr int kStateWaitMs = 1;
constexpr int kMaxChannels = 4;
} // namespace

link::Status displayedChannels(link::Session& session, std::string& answer) {
    answer.clear();
    link::Status status = session.write(":FORM:DATA INT;DINT ON\r");
    if (status < 0) return status;
    const int count = instrument::instrumentGlobals().SetUp.channelCount;
    const int channels = count > 0 ? std::min(count, kMaxChannels) : kMaxChannels;
    for (int ch = 1; ch <= channels; ++ch) {
        const auto reply = instrument::drl9676::ask(session, ":DISP:TRAC:STAT" + std::to_string(ch) + "?\r",
                                                    kStateReplyBytes, kStateWaitMs);
        if (reply.status < 0) return reply.status;
        if (!reply.text.empty() && reply.text.front() == '1') answer += ",INT" + std::to_string(ch);
    }
    return 0;
}

} // namespace vk::control
