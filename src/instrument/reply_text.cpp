#include "instrument/reply_text.h"

#include "instrument/instrument_state.h"
#include "platform/text/nocase.h"

#include <algorithm>
#include <charconv>

namespace vk::instrument {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

bool containsAnyNoCase(std::string_view text, std::initializer_list<std::string_view> patterns) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](std::string_view p) { return containsNoCase(text, p); });
}

bool hasCurrentFamilyPattern(std::string_view reply) {
    return containsAnyNoCase(reply, {"DRL", "KT2", "KT4", "KT0", "2581683", "2587619"});
}

std::string replyAsText(std::string_view reply, bool replaceFirstNul) {
    std::string text(reply);
    if (replaceFirstNul && !text.empty() && text[0] == '\0') text[0] = ' ';
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    return text;
}

std::string identificationTextOf(std::string_view reply) {
    if (reply.size() < 2) return {};
    reply.remove_suffix(2);
    return std::string(reply.substr(0, kIdentificationTextMax));
}

std::optional<long> firstInteger(std::string_view text, std::size_t from, std::size_t* end) {
    std::size_t i = from;
    while (i < text.size() && !isDigit(text[i]))
        ++i;
    if (i >= text.size()) return std::nullopt;
    std::size_t j = i;
    while (j < text.size() && isDigit(text[j]))
        ++j;
    if (end) *end = j;
    long value = 0;
    const auto [p, ec] = std::from_chars(text.data() + i, text.data() + j, value);
    if (ec != std::errc()) return std::nullopt;
    return value;
}

bool scanCommaIntegers(std::string_view text, long* values, int count) {
    std::size_t i = 0;
    for (int n = 0; n < count; ++n) {
        if (n > 0) {
            if (i >= text.size() || text[i] != ',') return false;
            ++i;
        }
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const char* begin = text.data() + i;
        if (i < text.size() && text[i] == '+') ++begin;
        const auto [p, ec] = std::from_chars(begin, text.data() + text.size(), values[n]);
        if (ec != std::errc()) return false;
        i = static_cast<std::size_t>(p - text.data());
    }
    return true;
}

} // namespace vk::instrument
