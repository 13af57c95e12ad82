#pragma once
// The KT5833 family driver `dvkt5833` (family letters 'A' to 'K'; SCPI ending in a line feed):
// learn-string setup save and restore, the status check, the setters, autoset, a trace fetched
// into a file and a trace read into numbers. The family letter and the learn-string length are
// those of the identified instrument (`SetUp.FamilyCode`, `Setup`). Results: a link status or a
// driver status code, negative for an error.
#include "platform/link/session.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace vk::instrument {

struct ScreenDrawing;

// Non-zero direction saves: buffer (at least 150 bytes, zero beyond what is written) receives the
// identification reply without its line feed and then the learn string. Zero restores: buffer
// starts at the '#' of the learn string; exactly `Setup` bytes of it are sent (fewer held:
// kBadThirdArgument, nothing sent). The result is the status check's.
link::Status dvKT5833_readWriteSetup(link::Session& session, std::int16_t direction,
                                     std::span<std::uint8_t> buffer);
link::Status dvKT5833_instrStatus(link::Session& session);
link::Status dvKT5833_autoScale(link::Session& session);
link::Status dvKT5833_rangeInp(link::Session& session, int channel, int index);
link::Status dvKT5833_couplingInp(link::Session& session, int channel, int index);
link::Status dvKT5833_timeBase(link::Session& session, int index);
link::Status dvKT5833_modeTrig(link::Session& session, int index);
link::Status dvKT5833_sourceTrig(link::Session& session, int index);
link::Status dvKT5833_couplingTrig(link::Session& session, int index);
link::Status dvKT5833_slopeTrig(link::Session& session, int index);
link::Status dvKT5833_runStop(link::Session& session, int index);
// Writes the instrument's reply for the named trace (an AdifTraceFile) to file.
link::Status dvKT5833_channelToFile(link::Session& session, const std::filesystem::path& file,
                                    std::string_view traceName);

struct KT5833Trace {
    std::vector<double> samples; // raw units, 0 = centre line
    int pointCount = 0;
    int position = 0;
    double secondsPerPoint = 0;
    double voltsPerUnit = 0;
};
link::Status dvKT5833_readTrace(link::Session& session, int traceIndex, KT5833Trace& out);

// The screen as a drawing for the `ScreenCopyPanel`, traces read one by one (a trace whose read
// fails is not drawn); the result is that of the acquisition-state query.
link::Status dvKT5833_screenCopy(link::Session& session, ScreenDrawing& drawing);

} // namespace vk::instrument
