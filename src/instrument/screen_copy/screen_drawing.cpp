/*
 * Turns numbers from a captured screen into drawing data: frame lines, the control and height of a
 * position mark, and a legend text. The legend relies on two helpers that choose a unit by
 * magnitude and fix the digits for each range. No state is kept: the frame is appended to the
 * caller's drawing, the rest is returned.
 */
#include "instrument/screen_copy/screen_drawing.h"

#include "platform/text/format.h"

namespace vk::instrument {

namespace {
constexpr int kBottom = 25, kTop = 225, kMarkRange = 222, kScreenUnits = 200;

std::string fixed(double v, int precision, int width) {
    return text::fmtFixedWidth(v, precision, width);
}

std::string voltsText(double v) {
    // The limits sit just under the round values, so 0.1 V with a small rounding error still reads
    // in volts rather than millivolts.
    if (v < 0.09) {
        const double m = v * 1000;
        return m < 9.9 ? fixed(m, 0, 1) + "mV " : fixed(m, 0, 2) + "mV";
    }
    if (v >= 990) return fixed(v * 0.001, 0, 2) + "kV";
    if (v < 0.9) return fixed(v, 1, 3) + "V";
    if (v < 9.9) return fixed(v, 0, 1) + "V   ";
    if (v < 99) return fixed(v, 0, 2) + "V ";
    return fixed(v, 0, 3) + "V";
}

std::string timeText(double t) {
    if (t < 9e-8) {
        const double n = t * 1e9;
        if (n < 9.9) return fixed(n, 0, 1) + "nS";
        if (n < 99) return fixed(n, 0, 2) + "nS";
        return fixed(n, 1, 5) + "nS";
    }
    if (t < 0.00009) {
        const double u = t * 1e6;
        if (u < 0.9) return fixed(u, 1, 3) + "µS";
        if (u < 9.9) return fixed(u, 0, 1) + "µS";
        return fixed(u, 0, 2) + "µS";
    }
    if (t < 0.9) {
        const double m = t * 1000;
        if (m < 0.9) return fixed(m, 1, 3) + "mS";
        if (m < 9.9) return fixed(m, 0, 1) + "mS";
        if (m < 99.9) return fixed(m, 0, 2) + "mS";
        return fixed(m, 0, 3) + "mS";
    }
    if (t < 9.9) return fixed(t, 0, 1) + "S";
    if (t < 99) return fixed(t, 0, 2) + "S";
    return fixed(t, 0, 3) + "S";
}
} // namespace

void addScreenFrame(ScreenDrawing& d) {
    d.lines.push_back({-500, -100, 500, -100});
    d.lines.push_back({500, -100, 500, 100});
}

ScreenMark positionMark(int c, int position) {
    if (position < kBottom) return {screen_panel::kFirstOffScreenMark + c, kMarkRange};
    if (position > kTop) return {screen_panel::kFirstOffScreenMark + c, 0};
    // Multiplying before dividing keeps the integer precision: 125 gives 100 * 222 / 200 = 111.
    // The limits 25 and 225 still count as on screen and give 222 and 0.
    return {screen_panel::kFirstOnScreenMark + c, (kTop - position) * kMarkRange / kScreenUnits};
}

std::string FormatEchelle(int channel, double secondsPerPoint, double voltsPerUnit, bool uncalibrated) {
    std::string out = "CH" + text::fmtInt(channel) + "  " + voltsText(voltsPerUnit * 25) + "  " +
                      timeText(secondsPerPoint * 100);
    // With a one-digit channel this overwrites the second space, so the legend keeps its length.
    if (uncalibrated && out.size() > 4) out[4] = '>';
    return out;
}

} // namespace vk::instrument
