#pragma once
// The live view's readers over the instrument session (VISA links): one channel's trace
// (`LectureTrace`), the persistence map (`LecturePers`) and the combined frame of the models of
// bands 1 and 2 (`LectureTrameZC`). Each returns 0 and fills the frame, or −1. The caller holds
// the session's busy flag.
#include "instrument/live/live_frame.h"
#include "platform/link/session.h"

#include <array>
#include <cstddef>

namespace vk::instrument::live {

struct ReaderFormat {
    std::size_t points = 500;  // `NbPtsTrame`: 500, or 2500 for the Pavona IV line
    bool littleEndian = false; // Pavona IV and Quillaven lines
    bool model805 = false;
};

// "TRAC? INT<channel + 1>": the header, at most points words of the length it announces (the
// excess is drained), the two end bytes.
int LectureTrace(link::Session& session, int channel, const ReaderFormat& format, LiveFrame& frame);
// "TRAC:BITMAP?": the 44000-byte map.
int LecturePers(link::Session& session, LiveFrame& frame);
// "ZC:HTTP?" (model 805) or "ZC:CAL:HTTP?": a body whose length tells its content.
int LectureTrameZC(link::Session& session, const ReaderFormat& format,
                   const std::array<bool, kChannels>& channelsOn, LiveFrame& frame);

// Reads and drops input in chunks until a read brings nothing (at most maxBytes).
void drainInput(link::Session& session, std::size_t maxBytes = 200000);

} // namespace vk::instrument::live
