/*
 * Works in two phases: a store command whose form depends on the SetUp flags, then
 * dvDRL9676_fileTransfer, which fetches the stored trace and deletes it on the instrument. The
 * name settled in the first phase is what the second asks for. The fetched data is expected in the
 * shared transfer file and is moved from there when the target is another path.
 */
#include "instrument/drl9676/channel_to_file.h"

#include "instrument/driver_status.h"
#include "instrument/drl9676/dialogue.h"
#include "instrument/drl9676/file_transfer.h"
#include "instrument/drl9676/transfer_state.h"
#include "instrument/instrument_globals.h"
#include "platform/text/format.h"
#include "platform/text/quotable.h"

namespace vk::instrument {

namespace {
namespace ds = driver_status;

constexpr std::string_view kTemporaryStem = "________";
constexpr int kStoreTimeoutMs = 60000;
constexpr int kStorageLocal = 1;
} // namespace

link::Status dvDRL9676_channelToFile(link::Session& session, const std::filesystem::path& target,
                                     int channel) {
    std::error_code ec;
    // An earlier trace is removed first so that it is not mistaken for the new one if the fetch
    // fails. A target that does not exist is no error.
    std::filesystem::remove(target, ec);
    auto& setUp = instrumentGlobals().SetUp;
    if (setUp.middleGeneration) {
        const drl9676::Reply r = drl9676::ask(session, "DISP:PERS?\r", 10);
        if (r.status < 0) return r.status;
        // A reply without an integer leaves the last known persistence state in SetUp, which then
        // decides the file suffix.
        if (const auto on = drl9676::scanInteger(r.text))
            setUp.persistenceOn = static_cast<std::int32_t>(*on);
    }
    const bool persistence = setUp.persistenceOn != 0;
    std::string name;
    if (setUp.pavonaIV) {
        name = "/tmp/" + std::string(kTemporaryStem) + (persistence ? ".per" : ".trc");
        // The pavonaIV store command below carries no channel number, so the channel is recorded
        // in the shared transfer state instead.
        drl9676::transferState().MemoChannel = channel;
    } else {
        name = std::string(kTemporaryStem) + (persistence ? ".PER" : ".TRC");
    }
    const std::string channelText = text::fmtInt(channel);
    {
        // Covers the store phase only; the fetch takes its own guards.
        link::BusyGuard busy(session.busy());
        if (setUp.quillaven) {
            drl9676::Reply r;
            {
                drl9676::TimeoutScope timeout(session, kStoreTimeoutMs);
                // The *OPC? answer arrives once the store has finished, hence the 60 s time-out
                // for this one read.
                r = drl9676::ask(session, "MMEM:STOR:TRAC INT" + channelText + ",\"TRC\"\r*OPC?\r", 10);
            }
            if (r.status < 0) return r.status;
            r = drl9676::ask(session, "MMEM:STOR:TRAC?\r", 40);
            if (r.status < 0) return r.status;
            // The handheld names the trace it stored (the reply without its line end).
            if (r.text.size() > 2) {
                // The last two characters are cut, so a 12-character reply gives a 10-character
                // name. A reply of two characters or fewer keeps the temporary name.
                name = r.text.substr(0, r.text.size() - 2);
                if (!text::isQuotableText(name)) {
                    session.drainAndFlush();
                    return ds::kReplyNotUnderstood;
                }
            }
        } else if (setUp.pavonaIV) {
            const link::Status s = session.write("MMEM:STOR:TRAC \"" + name + "\"\r");
            if (s < 0) return s;
        } else {
            link::Status s = 0;
            if (setUp.storageChoiceAvailable && (s = session.write("MMEM:MSIS LOCAL\r")) < 0) return s;
            s = session.write("MMEM:STOR:TRAC INT" + channelText + ",\"" + name + "\"\r");
            if (s < 0) return s;
        }
    }
    const link::Status s = dvDRL9676_fileTransfer(session, name, kStorageLocal, 0, 0, 1);
    if (s < 0) return s;
    if (target != drl9676::transferFile()) {
        std::filesystem::rename(drl9676::transferFile(), target, ec);
        if (ec) return ds::kFileWriteError;
    }
    return 0;
}

} // namespace vk::instrument
