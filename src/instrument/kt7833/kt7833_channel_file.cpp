// `dvKT7833_channelToFile`: a live channel or a stored memory fetched into a KT7833TraceFile.
#include "instrument/driver/driver_io.h"
#include "instrument/driver_status.h"
#include "instrument/kt7833/dvkt7833.h"
#include "instrument/kt7833/kt7833_exchange.h"
#include "instrument/kt7833/kt7833_files.h"
#include "platform/paths/atomic_file.h"

namespace vk::instrument {

using namespace kt7833;

namespace {
struct TraceSettings {
    int voltsIndex = kUnknownIndex;
    int position = kCentrePosition;
    int timeIndex = kUnknownIndex;
    bool inverted = false;
};

// The settings of live channel c, read register by register.
link::Status liveSettings(link::Session& session, int c, TraceSettings& t) {
    int range = 0, probe = 0, function = 0, position = 0, timeBase = 0;
    link::Status s = readRegister(session, reg::channel(reg::kRangeRead, c), Pace::WaitAndFlush, range);
    if (s >= 0) s = readRegister(session, reg::probe(c), Pace::WaitAndFlush, probe);
    if (s >= 0) s = readRegister(session, reg::kTraceFunction, Pace::WaitAndFlush, function);
    if (s >= 0) s = readRegister(session, reg::channel(reg::kPositionRead, c), Pace::WaitAndFlush, position);
    if (s >= 0) s = readRegister(session, reg::kTimeBase, Pace::WaitAndFlush, timeBase);
    if (s < 0) return s;
    t.voltsIndex = range + kVoltsIndexPerProbe * probe;
    t.timeIndex = timeBase;
    t.inverted = (c == 0 && function == kFunctionCh1Inverted) || (c == 1 && function == kFunctionCh2Inverted);
    t.position = t.inverted ? kPositionMirror - position : position;
    return s;
}

// Recalls stored memory m and reads its settings (unknown when the reply is not 40 bytes).
link::Status storedSettings(link::Session& session, int m, TraceSettings& t) {
    waitMs(kRequestWaitMs);
    discardInput(session);
    const std::string recall = m < kMemoriesPerRecallRegister
                                   ? writeRequest(reg::kRecallLow, m)
                                   : writeRequest(reg::kRecallHigh, m - kMemoriesPerRecallRegister);
    link::Status s = writeFrame(session, recall);
    if (s < 0) return s;
    waitMs(kRecallWaitMs);
    discardInput(session);
    s = writeFrame(session, writeRequest(reg::kTransfer, kTransferStoredSettings));
    if (s < 0) return s;
    std::string reply;
    s = session.read(reply, kRegisterReplyMax);
    if (s < 0) return s;
    if (reply.size() == kStoredSettingsReplyBytes) {
        const auto range = fourDigits(reply, 14), time = fourDigits(reply, 22),
                   position = fourDigits(reply, 26), probe = fourDigits(reply, 30);
        if (range && time && position && probe) {
            t.voltsIndex = *range + kVoltsIndexPerProbe * *probe;
            t.timeIndex = *time;
            t.position = *position;
        }
    }
    return s;
}
} // namespace

link::Status dvKT7833_channelToFile(link::Session& session, const std::filesystem::path& file, int source) {
    if (source < 0 || source >= 2 + kMemoryCount) return driver_status::kBadThirdArgument;
    TraceSettings t;
    link::Status s = source < 2 ? liveSettings(session, source, t) : storedSettings(session, source - 2, t);
    if (s < 0) return s;
    discardInput(session);
    const std::string request = writeRequest(reg::kTransfer, source < 2 ? source + 1 : kTransferStoredTrace);

    std::string reply;
    s = requestTrace(session, request, TraceRequest::Fetch, reply);
    if (s < 0) return s;
    auto samples = traceSamples(reply, kMaxSamples);
    if (!samples) {
        session.drainAndFlush();
        return driver_status::kReplyNotUnderstood;
    }
    if (t.inverted)
        for (auto& b : *samples)
            b = static_cast<std::uint8_t>(255 - b);
    if (!paths::writeFileAtomically(file, composeTraceFile(t.voltsIndex, t.position, t.timeIndex, *samples)))
        return driver_status::kFileWriteError;
    return s;
}

} // namespace vk::instrument
