#pragma once
// `SetSystemDateTime`: compares the instrument's clock with the PC's local time and, after the
// user agrees, sets the instrument's clock.
#include "platform/link/session.h"

#include <cstdint>
#include <optional>

namespace vk::instrument {

// Seconds since 1970-01-01 00:00 of a calendar date and time taken as they are (no time zone);
// nullopt for a date or time that does not exist.
std::optional<std::int64_t> calendarSeconds(long year, long month, long day, long hour, long minute,
                                            long second);

// Differences above this many seconds ask the question.
inline constexpr std::int64_t kClockTolerance = 60;

// Returns the status of the last write. Replies that cannot be read as a valid date and time
// end the check without a question.
link::Status SetSystemDateTime(link::Session& session);

} // namespace vk::instrument
