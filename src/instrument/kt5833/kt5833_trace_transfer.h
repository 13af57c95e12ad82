#pragma once
// Requesting one KT5833 trace reply (":TRACE:DATA? <name>") into the family's trace buffer. Over
// a serial link the reply is read in two parts with the end-of-read mode off and a 60 s time-out
// (both put back on every way out): the first 160 bytes, then exactly what their block header
// announces, refused when it would not fit the buffer. Over other links one read takes the reply
// (up to 16500 bytes), completed the same way when it came in pieces; a reply whose block header
// cannot be read is refused on every link. A reply that fails or is refused leaves the
// buffer empty and the link drained.
#include "platform/link/session.h"

#include <string>
#include <string_view>

namespace vk::instrument::kt5833 {

link::Status requestTraceReply(link::Session& session, std::string_view name, std::string& reply);

// A refused reply: nothing of it is kept (reply cleared) and what is still arriving is read away;
// returns status.
link::Status refuseReply(link::Session& session, link::Status status, std::string& reply);

} // namespace vk::instrument::kt5833
