// `dvKT5833_channelToFile`: the instrument's reply for a named trace, written to a file as it came.
#include "instrument/driver/catalogue_names.h"
#include "instrument/driver/driver_io.h"
#include "instrument/driver_status.h"
#include "instrument/instrument_globals.h"
#include "instrument/kt5833/dvkt5833.h"
#include "instrument/kt5833/kt5833_acquisition.h"
#include "instrument/kt5833/kt5833_state.h"
#include "instrument/kt5833/kt5833_tables.h"
#include "instrument/kt5833/kt5833_trace_transfer.h"
#include "platform/paths/atomic_file.h"
#include "platform/text/scan.h"

namespace vk::instrument {

namespace {
constexpr double kShortestPointTime = 2.5e-8;
constexpr std::size_t kScaleDigitOffset = 7; // from the start of "SCALE "

// With 3 points per division forced, a point time below 25 ns is written as the instrument would
// write it at its own setting: the digit 7 bytes into the scale becomes '5'.
void mendScale(std::string& reply) {
    const auto at = reply.find("SCALE ");
    if (at == std::string::npos) return;
    text::TextScanner s(reply, at);
    if (!s.literal("SCALE")) return;
    const auto v = s.readDouble();
    if (v && *v < kShortestPointTime && at + kScaleDigitOffset < reply.size())
        reply[at + kScaleDigitOffset] = '5';
}
} // namespace

link::Status dvKT5833_channelToFile(link::Session& session, const std::filesystem::path& file,
                                    std::string_view traceName) {
    const auto family = instrumentGlobals().SetUp.FamilyCode;
    kt5833::AcquisitionPause pause(session);
    link::Status s = pause.stop();
    if (s < 0) return s;
    if (kt5833::hasPointsPerDivision(family)) {
        s = pause.setThreePointsPerDivision();
        if (s < 0) return s;
    }
    std::string catalogue;
    s = kt5833::traceCatalogue(session, catalogue);
    if (s < 0) return s;
    if (!catalogueHolds(catalogue, traceName, NameCase::Exact)) return driver_status::kTraceNotListed;

    auto& reply = kt5833::kt5833State().traceBuffer;
    s = kt5833::requestTraceReply(session, traceName, reply);
    if (s < 0) return s;
    if (pause.pointsChanged()) mendScale(reply);
    pause.restore();
    if (!paths::writeFileAtomically(file, reply)) return driver_status::kFileWriteError;
    return dvKT5833_instrStatus(session);
}

} // namespace vk::instrument
