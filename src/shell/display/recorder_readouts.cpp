#include "shell/display/recorder_readouts.h"

#include "platform/text/format.h"
#include "shell/display/display_texts.h"
#include "shell/display/text_rules.h"
#include "shell/units/dates.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace vk::shell::display {

namespace {

std::string two(long long v) {
    return text::fmtIntZeroPad(v, 2);
}

// "[page - ]dd/mm/yyyy hh:mm:ss.fff" or, in US order, "[page - ]mm/dd/yyyy hh:mm:ss.fff AM".
std::string dateText(std::uint32_t stamp, bool us, int decimals, long long fraction,
                     std::optional<long long> page) {
    const units::CalendarTime c = units::FormatDate01011970(stamp, us);
    std::string t;
    if (page) t = text::fmtInt(*page) + " - ";
    t += fmt::format("{}/{}/{} {}:{}:{}.{}", two(us ? c.month : c.day), two(us ? c.day : c.month),
                     text::fmtInt(c.year), two(c.hour), two(c.minute), two(c.second),
                     text::fmtIntZeroPad(fraction, decimals));
    if (us) t += c.afternoon ? " PM" : " AM";
    return t;
}

bool anchoredAtEnd(std::int32_t n) {
    return n == 50000 || n == 2500;
}

long long powerOfTen(int d) {
    long long p = 1;
    while (d-- > 0)
        p *= 10;
    return p;
}

// The page record of page k, or none past the records.
const RecorderPage* pageAt(std::span<const RecorderPage> pages, long long k) {
    if (k < 0 || static_cast<unsigned long long>(k) >= pages.size()) return nullptr;
    return &pages[static_cast<std::size_t>(k)];
}

} // namespace

std::string recorderPointDate(std::span<const RecorderPage> pages, double s, long long i, bool us) {
    const std::string none(texts::noDate);
    if (pages.empty() || i < 0) return none;
    const RecorderPage& r0 = pages[0];
    const std::int32_t n = r0.blockLength;
    int d = 3;
    if (n == 50000) {
        if (s < 0.0001)
            d = 5;
        else if (s < 0.01)
            d = 4;
    }
    const long long p = powerOfTen(d);
    const double di = static_cast<double>(i);
    if (n == 100000) {
        const auto stamp = units::WholeSecondsStamp(r0.startTime + s * di);
        if (!stamp) return none;
        return dateText(*stamp, us, d, truncLongLong(s * di * p + 0.5) % p, std::nullopt);
    }
    if (anchoredAtEnd(n)) {
        const auto stamp = units::WholeSecondsStamp(r0.blockTime - s * (n - di - 1));
        if (!stamp) return none;
        return dateText(*stamp, us, d, truncLongLong(s * (di + 1) * p + 0.5) % p, std::nullopt);
    }
    if (n <= 0) return none;
    const long long k = i / n;
    const RecorderPage* rk = pageAt(pages, k);
    if (!rk || rk->blockLength <= 0) return none;
    const long long m = rk->blockLength;
    const auto stamp = units::WholeSecondsStamp(rk->blockTime - s * static_cast<double>(m - i % m - 1));
    if (!stamp) return none;
    return dateText(*stamp, us, d, truncLongLong(s * (di + 1) * p) % p, k + 1);
}

std::string recorderCursorDate(std::span<const RecorderPage> pages, double s, double x, bool us) {
    const std::string none(texts::noDate);
    if (pages.empty()) return none;
    if (x < 0) x = 0;
    const RecorderPage& r0 = pages[0];
    const std::int32_t n = r0.blockLength;
    const long long ms = truncLongLong(s * x * 1000) % 1000;
    if (n == 100000) {
        const double t = x * s;
        const auto stamp = units::WholeSecondsStamp(r0.startTime + t);
        if (!stamp) return none;
        return dateText(*stamp, us, 3, truncLongLong(t * 1000) % 1000, std::nullopt);
    }
    if (anchoredAtEnd(n)) {
        const auto stamp = units::WholeSecondsStamp(r0.blockTime - (n - x) * s);
        if (!stamp) return none;
        return dateText(*stamp, us, 3, ms, std::nullopt);
    }
    if (n <= 0) return none;
    const long long k = truncLongLong(x / n);
    if (n == 250 && k >= 10) return none;
    const RecorderPage* rk = pageAt(pages, k);
    if (!rk || rk->blockLength <= 0) return none;
    const long long m = rk->blockLength;
    const auto stamp =
        units::WholeSecondsStamp(rk->blockTime - s * static_cast<double>(m - truncLongLong(x) % m));
    if (!stamp) return none;
    return dateText(*stamp, us, 3, ms, k + 1);
}

std::string recorderDuration(std::span<const RecorderPage> pages, double s, double x1, double x2) {
    const std::int32_t n = pages.empty() ? 0 : pages[0].blockLength;
    // Negative positions count as 0, as in the dates shown beside dX.
    double dur = std::fabs(std::max(x2, 0.0) - std::max(x1, 0.0));
    if (n == 50000 || n == 2500 || n == 100000 || n == 500 || n == 250) dur *= s;
    const long long whole = truncLongLong(dur);
    const long long days = whole / 86400;
    const long long hours = whole % 86400 / 3600;
    const long long minutes = whole % 86400 / 60 % 60;
    const long long seconds = whole % 60;
    const long long ms = truncLongLong((dur - static_cast<double>(whole)) * 1000);
    std::string t = "dX = ";
    if (days != 0) t += text::fmtInt(days) + " ";
    return t + two(hours) + ":" + two(minutes) + ":" + two(seconds) + "." + text::fmtIntZeroPad(ms, 3);
}

} // namespace vk::shell::display
