#include "shell/results/exact_real.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vk::shell {

std::string exactFixed(double value) {
    // The longest shortest-round-trip fixed text of a double is about 330 characters.
    std::array<char, 512> buf{};
    const auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
    std::string text(buf.data(), ec == std::errc{} ? end : buf.data());
    if (!std::isfinite(value)) return text;
    auto dot = text.find('.');
    if (dot == std::string::npos) {
        dot = text.size();
        text += '.';
    }
    const std::size_t decimals = text.size() - dot - 1;
    if (decimals < 6) text.append(6 - decimals, '0');
    return text;
}

} // namespace vk::shell
