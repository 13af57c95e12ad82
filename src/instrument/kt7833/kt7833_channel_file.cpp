// `dvKT7833_channelToFile`: a live channel or a stored memory fetched into a KT7833TraceFile.
#include "instrument/driver/driver_io.h"
#include "instrument/driver_status.h"
#include "instrument/kt7833/dvkt7833.h"
#include "instrument/kt7833/kt7833_exchange.h"
#include "instrument/kt7833/kt7833_files.h"
#include "platform/paths/atomic_file.h"

namespace vk::instrument {

namespace {
// Starts out as unknown indexes and the centre position, so a stored memory whose settings reply
// cannot be used still gives a trace file with a well-formed header.
struct TraceSettings {
    int voltsIndex = kt7833::kUnknownIndex;
    int position = kt7833::kCentrePosition;
    int timeIndex = kt7833::kUnknownIndex;
    bool inverted = false;
};

// The settings of live channel c, read register by register.
link::Status liveSettings(link::Session& session, int c, TraceSettings& t) {
    int range = 0, probe = 0, function = 0, position = 0, timeBase = 0;
    link::Status s = kt7833::readRegister(session, kt7833::reg::channel(kt7833::reg::kRangeRead, c),
                                          kt7833::Pace::WaitAndFlush, range);
    if (s >= 0) s = kt7833::readRegister(session, kt7833::reg::probe(c), kt7833::Pace::WaitAndFlush, probe);
    if (s >= 0)
        s = kt7833::readRegister(session, kt7833::reg::kTraceFunction, kt7833::Pace::WaitAndFlush, function);
    if (s >= 0)
        s = kt7833::readRegister(session, kt7833::reg::channel(kt7833::reg::kPositionRead, c),
                                 kt7833::Pace::WaitAndFlush, position);
    if (s >= 0)
        s = kt7833::readRegister(session, kt7833::reg::kTimeBase, kt7833::Pace::WaitAndFlush, timeBase);
    // t is filled after all five reads have succeeded, so a failure part way leaves it as it was.
    if (s < 0) return s;
    // One index covers range and probe together: each probe step moves it on by
    // kVoltsIndexPerProbe. Stored memories and the screen copy use the same formula.
    t.voltsIndex = range + kt7833::kVoltsIndexPerProbe * probe;
    t.timeIndex = timeBase;
    t.inverted = (c == 0 && function == kt7833::kFunctionCh1Inverted) ||
                 (c == 1 && function == kt7833::kFunctionCh2Inverted);
    // An inverted trace has its position mirrored here and its samples mirrored by the caller. The
    // two belong together: change one alone and the trace shifts against its position.
    t.position = t.inverted ? kt7833::kPositionMirror - position : position;
    return s;
}

// Recalls stored memory m and reads its settings (unknown when the reply is not 40 bytes).
link::Status storedSettings(link::Session& session, int m, TraceSettings& t) {
    waitMs(kt7833::kRequestWaitMs);
    kt7833::discardInput(session);
    // The memories are spread over two recall registers, and the second counts from 0 again: m
    // equal to kMemoriesPerRecallRegister is sent as 0 to kRecallHigh.
    const std::string recall =
        m < kt7833::kMemoriesPerRecallRegister
            ? kt7833::writeRequest(kt7833::reg::kRecallLow, m)
            : kt7833::writeRequest(kt7833::reg::kRecallHigh, m - kt7833::kMemoriesPerRecallRegister);
    link::Status s = kt7833::writeFrame(session, recall);
    if (s < 0) return s;
    waitMs(kt7833::kRecallWaitMs);
    // Whatever the recall has sent back is dropped, so that the read below does not take it for
    // the settings.
    kt7833::discardInput(session);
    s = kt7833::writeFrame(session,
                           kt7833::writeRequest(kt7833::reg::kTransfer, kt7833::kTransferStoredSettings));
    if (s < 0) return s;
    std::string reply;
    s = session.read(reply, kt7833::kRegisterReplyMax);
    if (s < 0) return s;
    if (reply.size() == kt7833::kStoredSettingsReplyBytes) {
        // The offsets count from the start of the reply. Its first data word is at 10, so these
        // are the second, fourth, fifth and sixth words.
        const auto range = kt7833::fourDigits(reply, 14), time = kt7833::fourDigits(reply, 22),
                   position = kt7833::fourDigits(reply, 26), probe = kt7833::fourDigits(reply, 30);
        if (range && time && position && probe) {
            t.voltsIndex = *range + kt7833::kVoltsIndexPerProbe * *probe;
            t.timeIndex = *time;
            t.position = *position;
        }
    }
    return s;
}
} // namespace

// Sources 0 and 1 are the live channels and higher ones the memories, so source 5 is memory 3. The
// settings must come first: for a memory that step also does the recall, and the later transfer
// request names no memory.
link::Status dvKT7833_channelToFile(link::Session& session, const std::filesystem::path& file, int source) {
    if (source < 0 || source >= 2 + kt7833::kMemoryCount) return driver_status::kBadThirdArgument;
    TraceSettings t;
    link::Status s = source < 2 ? liveSettings(session, source, t) : storedSettings(session, source - 2, t);
    if (s < 0) return s;
    kt7833::discardInput(session);
    const std::string request =
        kt7833::writeRequest(kt7833::reg::kTransfer, source < 2 ? source + 1 : kt7833::kTransferStoredTrace);

    std::string reply;
    s = kt7833::requestTrace(session, request, kt7833::TraceRequest::Fetch, reply);
    if (s < 0) return s;
    auto samples = kt7833::traceSamples(reply, kt7833::kMaxSamples);
    if (!samples) {
        // Without a readable sample count the reply is given up, and the rest of it is cleared
        // away before the next exchange.
        session.drainAndFlush();
        return driver_status::kReplyNotUnderstood;
    }
    if (t.inverted)
        for (auto& b : *samples)
            b = static_cast<std::uint8_t>(255 - b);
    // The file is written after the last exchange, so an instrument failure leaves an existing
    // file untouched.
    if (!paths::writeFileAtomically(
            file, kt7833::composeTraceFile(t.voltsIndex, t.position, t.timeIndex, *samples)))
        return driver_status::kFileWriteError;
    return s;
}

} // namespace vk::instrument
