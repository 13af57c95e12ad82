#pragma once
// The KT6333 settings read back for its Control panel: the queries, what each reply means, and
// the ring values they give. No UI here: the panel code puts the values on its controls.
#include "platform/link/session.h"

#include <array>
#include <optional>

namespace vk::control::older {

// Ring values read from a KT6333 instrument; a reply that matches none of the known forms leaves
// its value empty (the control keeps what it showed).
struct Settings6333 {
    // `IndexVolt` and 34 - `IndexBdt` of the KT6333 tables.
    std::array<std::optional<int>, 4> range;    // controls 5 to 8 and their twins 9 to 12
    std::array<std::optional<int>, 4> coupling; // 13 to 16
    std::optional<int> timeBase;                // 17 and 18
    std::optional<int> triggerSource;           // 19
    std::optional<int> triggerCoupling;         // 20
    std::optional<int> triggerMode;             // 21
    std::optional<int> triggerSlope;            // 22
    int runState = 0;                           // 0 running, 1 stopped (the KT6333 run/stop coding)
};

// Sends the read-back queries (each written, then one read of at most 50 bytes) and interprets
// the replies. A query left unanswered leaves its value empty. After a negative status (a lost
// link) nothing more is asked; that status is the result, else 0.
link::Status readSettings6333(link::Session& session, Settings6333& out);

} // namespace vk::control::older
