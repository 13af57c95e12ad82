#pragma once
// The live view's readers over the instrument session (VISA links): one channel's trace
// (`LectureTrace`), the persistence map (`LecturePers`) and the combined frame of the models of
// bands 1 and 2 (`LectureTrameZC`). Each returns 0 and fills the frame, or −1 and, when asked,
// says how it failed. The caller holds the session's busy flag.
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

// How a read failed: whether it waited out the session's time-out, and whether any of a reply
// came (a reply cut short or refused). Neither: nothing could be sent, or the link refused the
// read at once.
struct ReadFailure {
    bool timedOut = false;
    bool answered = false;
};

// "TRAC? INT<channel + 1>": the header, at most points words of the length it announces (the
// excess is drained), the two end bytes.
int LectureTrace(link::Session& session, int channel, const ReaderFormat& format, LiveFrame& frame,
                 ReadFailure* failure = nullptr);
// "TRAC:BITMAP?": the 44000-byte map.
int LecturePers(link::Session& session, LiveFrame& frame, ReadFailure* failure = nullptr);
// "ZC:HTTP?" (model 805) or "ZC:CAL:HTTP?": a body whose length tells its content.
int LectureTrameZC(link::Session& session, const ReaderFormat& format,
                   const std::array<bool, kChannels>& channelsOn, LiveFrame& frame,
                   ReadFailure* failure = nullptr);

// Reads and drops input in chunks until a read brings nothing (at most maxBytes); returns the
// status of that last read (success when the cap ended it).
link::Status drainInput(link::Session& session, std::size_t maxBytes = 200000);

} // namespace vk::instrument::live
