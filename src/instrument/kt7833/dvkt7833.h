#pragma once
// The KT7833 family driver `dvkt7833`: register setters, autoset, run/stop, setup save and
// restore, and a trace fetched into a `KT7833TraceFile`. Every operation takes the session first
// and returns the status of its last write or read (negative for an error) or a driver status
// code. The channel argument is 0 for CH1 and 1 for CH2.
#include "platform/link/session.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace vk::instrument {

struct ScreenDrawing;

// Non-zero direction saves: buffer (at least 200 bytes) receives "#KT7833_4UP:" and the 22
// register bytes, zero beyond. Zero restores: buffer starts at the ':' before the 22 register
// bytes; values outside the register map are refused (kBadThirdArgument) before anything is sent.
link::Status dvKT7833_readWriteSetup(link::Session& session, std::int16_t direction,
                                     std::span<std::uint8_t> buffer);
link::Status dvKT7833_autoScale(link::Session& session);
link::Status dvKT7833_runStop(link::Session& session);
link::Status dvKT7833_rangeInp(link::Session& session, int channel, int range);
// Shows (on non-zero) or hides the channel's trace: its display-state register, 0 shown, 1 hidden.
link::Status dvKT7833_displayInp(link::Session& session, int channel, int on);
link::Status dvKT7833_couplingInp(link::Session& session, int channel, int coupling);
link::Status dvKT7833_timeBase(link::Session& session, int timeBase);
link::Status dvKT7833_modeTrig(link::Session& session, int mode);
link::Status dvKT7833_sourceTrig(link::Session& session, int source);
link::Status dvKT7833_couplingTrig(link::Session& session, int coupling);
link::Status dvKT7833_slopeTrig(link::Session& session, int slope);
// The screen as a drawing for the `ScreenCopyPanel`. A trace whose read fails is not drawn; the
// result is then the first failure, else the status of the last transfer.
link::Status dvKT7833_screenCopy(link::Session& session, ScreenDrawing& drawing);
// Source 0 CH1, 1 CH2, 2 to 11 the memories Mem0 to Mem9.
link::Status dvKT7833_channelToFile(link::Session& session, const std::filesystem::path& file, int source);

} // namespace vk::instrument
