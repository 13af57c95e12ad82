#include "shell/display/text_rules.h"

#include "platform/text/encoding.h"

#include <algorithm>
#include <cmath>

namespace vk::shell::display {

std::string bounded(std::string text, std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    text.resize(text::utf8Truncate(text, bufferSize - 1).size());
    return text;
}

void markUncalibrated(std::string& text, std::size_t at) {
    if (text.size() <= at) return;
    if (text[at] == ' ')
        text[at] = '>';
    else
        text.insert(at, 1, '>');
}

int truncInt(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

long long truncLongLong(double v) {
    if (std::isnan(v)) return 0;
    // The largest double below 2^63, so that the conversion stays defined.
    constexpr double hi = 9223372036854774784.0;
    return static_cast<long long>(std::clamp(v, -hi, hi));
}

} // namespace vk::shell::display
