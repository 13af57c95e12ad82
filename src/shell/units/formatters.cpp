#include "shell/units/formatters.h"

#include "platform/text/encoding.h"
#include "platform/text/format.h"

#include <array>
#include <cmath>

namespace vk::units {

namespace {

constexpr std::string_view kMicro = "\xC2\xB5";   // µ
constexpr std::string_view kSquared = "\xC2\xB2"; // ²
constexpr int kFieldWidth = 7;

// prefix + value in the field of seven + ' ' + unit, cut to the buffer.
std::string compose(std::string_view prefix, double value, int decimals, std::string_view unitPrefix,
                    std::string_view unit, std::size_t bufferSize) {
    std::string text(prefix);
    text += text::fmtFixedWidth(value, decimals, kFieldWidth);
    text += ' ';
    text += unitPrefix;
    text += unit;
    if (bufferSize == 0) return {};
    const auto fits = text::utf8Truncate(text, bufferSize - 1);
    text.resize(fits.size());
    return text;
}

// Decimals inside a band: below 10, below 100, otherwise (tests strict: 10 goes to the next row).
using Decimals = std::array<int, 3>;

int decimalsFor(double magnitude, const Decimals& d) {
    if (magnitude < 10) return d[0];
    if (magnitude < 100) return d[1];
    return d[2];
}

// The bands of FormatVolt: micro below 0.001, milli below 1, plain below 1000, kilo from 1000 on
// (tests on the absolute values); `inBand` gives the decimals inside the first three bands.
std::string voltBands(std::string_view prefix, double v, std::string_view unit, const Decimals& inBand,
                      int kiloDecimals, std::size_t bufferSize) {
    const double a = std::fabs(v);
    if (a < 0.001) {
        const double w = v * 1000000;
        return compose(prefix, w, decimalsFor(std::fabs(w), inBand), kMicro, unit, bufferSize);
    }
    if (a < 1) {
        const double w = v * 1000;
        return compose(prefix, w, decimalsFor(std::fabs(w), inBand), "m", unit, bufferSize);
    }
    if (a < 1000) return compose(prefix, v, decimalsFor(a, inBand), "", unit, bufferSize);
    return compose(prefix, v * 0.001, kiloDecimals, "k", unit, bufferSize);
}

constexpr Decimals kFour{4, 3, 2};
constexpr Decimals kThree{3, 2, 1};

} // namespace

std::string FormatHertz(std::string_view prefix, double f, std::size_t bufferSize) {
    // Signed tests: the caller passes magnitudes.
    if (f < 1) {
        if (f * 1000 < 1) return compose(prefix, f * 1000000, 1, "m", "Hz", bufferSize);
        const double h = f * 1000;
        return compose(prefix, h, decimalsFor(h, kFour), "", "Hz", bufferSize);
    }
    if (f < 1000) return compose(prefix, f, decimalsFor(f, kFour), "k", "Hz", bufferSize);
    if (f < 1000000) {
        const double m = f * 0.001;
        return compose(prefix, m, decimalsFor(m, kFour), "M", "Hz", bufferSize);
    }
    const double g = f * 0.000001;
    return compose(prefix, g, decimalsFor(g, kFour), "G", "Hz", bufferSize);
}

std::string FormatVolt(std::string_view prefix, double value, std::string_view unit, std::size_t bufferSize) {
    return voltBands(prefix, value, unit, kFour, 4, bufferSize);
}

std::string FormatSeconde(std::string_view prefix, double s, std::size_t bufferSize) {
    // Signed tests: the callers pass values of 0 or more.
    if (s < 0.000001) {
        const double n = s * 1000000000;
        if (n == 0) return compose(prefix, n, 4, "", "s", bufferSize);
        if (n < 1) return compose(prefix, n * 1000, 2, "p", "s", bufferSize);
        return compose(prefix, n, decimalsFor(n, kFour), "n", "s", bufferSize);
    }
    if (s < 0.001) {
        const double u = s * 1000000;
        return compose(prefix, u, decimalsFor(u, kFour), kMicro, "s", bufferSize);
    }
    if (s < 1) {
        const double m = s * 1000;
        return compose(prefix, m, decimalsFor(m, kFour), "m", "s", bufferSize);
    }
    return compose(prefix, s, decimalsFor(s, kFour), "", "s", bufferSize);
}

std::string FormatdB(std::string_view prefix, double d, std::size_t bufferSize) {
    const double a = std::fabs(d);
    int decimals = 0;
    if (a < 1)
        decimals = 4;
    else if (a < 10)
        decimals = 3;
    else if (a < 100)
        decimals = 2;
    else if (a < 1000)
        decimals = 1;
    return compose(prefix, d, decimals, "", "dB", bufferSize);
}

std::string FormatAmpere(std::string_view prefix, double i, std::size_t bufferSize) {
    const double a = std::fabs(i);
    if (a < 1) {
        const double m = i * 1000;
        return compose(prefix, m, decimalsFor(std::fabs(m), kFour), "m", "A", bufferSize);
    }
    if (a < 1000) return compose(prefix, i, decimalsFor(a, kFour), "", "A", bufferSize);
    return compose(prefix, i, 0, "", "A", bufferSize);
}

std::string FormatVolt2(std::string_view prefix, double value, std::size_t bufferSize) {
    const std::string unit = std::string("V") + std::string(kSquared);
    return voltBands(prefix, value, unit, kFour, 4, bufferSize);
}

std::string FormatVoltps(std::string_view prefix, double value, std::size_t bufferSize) {
    return voltBands(prefix, value, "V/s", kThree, 1, bufferSize);
}

std::string FormatVolts(std::string_view prefix, double value, std::size_t bufferSize) {
    return voltBands(prefix, value, "Vs", kThree, 1, bufferSize);
}

} // namespace vk::units
