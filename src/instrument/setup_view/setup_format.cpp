#include "instrument/setup_view/setup_format.h"

#include <cmath>
#include <fmt/format.h>

namespace vk::instrument::setup_view {

namespace {

// "%4.2f" below 10, "%4.1f" below 100, "%3.0f" otherwise (by magnitude; the sign is kept).
std::string threeDigits(double scaled, const char* unit) {
    const double m = std::fabs(scaled);
    if (m < 10) return fmt::format("{:4.2f} {}", scaled, unit);
    if (m < 100) return fmt::format("{:4.1f} {}", scaled, unit);
    return fmt::format("{:3.0f} {}", scaled, unit);
}

} // namespace

std::string FormatVoltSetup(double v) {
    const double m = std::fabs(v);
    if (m < 0.001) return threeDigits(v * 1e6, "µV");
    if (m < 1) return threeDigits(v * 1000, "mV");
    if (m < 1000) return threeDigits(v, "V");
    return fmt::format("{:4.2f} kV", v / 1000);
}

std::string FormatSecondeSetup(double t) {
    const double m = std::fabs(t);
    if (m < 1e-6) {
        const double ns = t * 1e9;
        if (ns == 0) return fmt::format("{:4.2f} s", ns);
        if (std::fabs(ns) < 1) return fmt::format("{:3.0f} ps", ns * 1000);
        return threeDigits(ns, "ns");
    }
    if (m < 0.001) return threeDigits(t * 1e6, "µs");
    if (m < 1) return threeDigits(t * 1000, "ms");
    if (m < 1000) return threeDigits(t, "s");
    return fmt::format("{:4.0f} s", t);
}

} // namespace vk::instrument::setup_view
