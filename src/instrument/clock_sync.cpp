#include "instrument/clock_sync.h"

#include "instrument/instrument_hooks.h"
#include "instrument/query.h"
#include "instrument/reply_text.h"
#include "platform/clock/clock.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <fmt/format.h>
#include <string_view>

namespace vk::instrument {

namespace {

struct LocalTime {
    long year, month, day, hour, minute, second;
};

// The PC's local date and time from the clock's wall time.
LocalTime pcLocalTime() {
    const std::time_t now = static_cast<std::time_t>(clock::current().wallSeconds());
    std::tm tm{};
    ::localtime_r(&now, &tm);
    return {tm.tm_year + 1900L,
            tm.tm_mon + 1L,
            static_cast<long>(tm.tm_mday),
            static_cast<long>(tm.tm_hour),
            static_cast<long>(tm.tm_min),
            static_cast<long>(tm.tm_sec)};
}

// A mode reply is a word ("SCOP", "EYE", "LOG"...), never a number list such as a late date.
bool readsAsMode(std::string_view reply) {
    const auto first = reply.find_first_not_of(" \r\n");
    return first != std::string_view::npos && std::isalpha(static_cast<unsigned char>(reply[first]));
}

bool ask(link::Session& session, const char* query, long* values) {
    sendQuery(session, query);
    std::string reply;
    session.read(reply, 3000);
    return scanCommaIntegers(reply, values, 3);
}

} // namespace

std::optional<std::int64_t> calendarSeconds(long year, long month, long day, long hour, long minute,
                                            long second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(year)),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok()) return std::nullopt;
    const auto days = std::chrono::sys_days(date).time_since_epoch().count();
    return days * 86400LL + hour * 3600LL + minute * 60LL + second;
}

link::Status SetSystemDateTime(link::Session& session) {
    link::Status s = sendQuery(session, "DEV:MOD?\r");
    std::string mode;
    session.read(mode, 3000);
    // Logger mode ends the check, and so does a reply that is no mode at all (none came in time):
    // the clock is then left alone.
    if (mode.find("LOG") != std::string::npos || !readsAsMode(mode)) return s;
    long date[3] = {};
    long time[3] = {};
    if (!ask(session, "SYST:DATE?\r", date) || !ask(session, "SYST:TIME?\r", time)) return s;
    const auto instrument = calendarSeconds(date[0], date[1], date[2], time[0], time[1], time[2]);
    const LocalTime pc = pcLocalTime();
    const auto pcSeconds = calendarSeconds(pc.year, pc.month, pc.day, pc.hour, pc.minute, pc.second);
    if (!instrument || !pcSeconds) return s;
    const auto difference = *instrument > *pcSeconds ? *instrument - *pcSeconds : *pcSeconds - *instrument;
    if (difference <= kClockTolerance) return s;
    if (!instrumentHooks().confirmClockSync()) return s;
    const LocalTime now = pcLocalTime();
    session.write(fmt::format("SYST:TIME {},{},{}\r", now.hour, now.minute, now.second));
    return session.write(fmt::format("SYST:DATE {},{},{}\r", now.year, now.month, now.day));
}

} // namespace vk::instrument
