/*
 * Converts between instrument settings, graph coordinates and pixel places for the markers, the
 * trigger arrow and the cursors of the live window. Some functions place an item from the
 * settings, and others turn a dropped item back into an offset or a trigger change. Nothing is
 * stored, drawn or sent here: triggerChange hands back the command text for its caller. Zero
 * scales and sizes are caught before they divide.
 */
#include "control/live/live_geometry.h"

#include "instrument/model_band.h"
#include "platform/text/format.h"
#include "shell/units/formatters.h"

#include <algorithm>
#include <cmath>

namespace vk::control::live {

using instrument::InstrumentState;

// Each row is one colour, and the column is the age of the trace in frames: 0 is the strongest
// shade and 7 the palest.
const std::array<std::array<std::uint32_t, 8>, 6> kCoulDegradBase{{
    {0xFF0000, 0xFF2020, 0xFF4040, 0xFF6060, 0xFF8080, 0xFFA0A0, 0xFFC0C0, 0xFFE0E0},
    {0x00C000, 0x00E000, 0x00FF00, 0x20FF20, 0x40FF40, 0x60FF60, 0x80FF80, 0xA0FFA0},
    {0x0000FF, 0x2020FF, 0x4040FF, 0x6060FF, 0x8080FF, 0xA0A0FF, 0xC0C0FF, 0xE0E0FF},
    {0xFF00FF, 0xFF20FF, 0xFF40FF, 0xFF60FF, 0xFF80FF, 0xFFA0FF, 0xFFC0FF, 0xFFE0FF},
    {0xFFFF00, 0xFFFF20, 0xFFFF40, 0xFFFF60, 0xFFFF80, 0xFFFFA0, 0xFFFFC0, 0xFFFFE0},
    {0xFF8000, 0xFF9020, 0xFFA040, 0xFFB060, 0xFFC080, 0xFFD0A0, 0xFFE0C0, 0xFFF0E0},
}};

namespace {

// The visible height runs from 0x60000 to 0xA0000 over eight divisions, so one division is 0x8000.
constexpr double kCentre = 0x80000;
constexpr double kSpan = 0x40000;
// Below this many pixels a marker's travel is too short to turn into an offset.
constexpr int kMinTravel = 8;

double ratio(double p, double u) {
    return u != 0 ? p / u : 0;
}

// Converting a NaN or an oversized double to int is undefined, so such values become 0 or are held
// within a million.
int clampInt(double v) {
    if (!std::isfinite(v)) return 0;
    return int(std::clamp(v, -1.0e6, 1.0e6));
}

// Channel whose level and offset the trigger cursor follows.
int triggerChannel(const InstrumentState& s) {
    return s.triggerSource >= 0 && s.triggerSource <= 3 ? s.triggerSource : 0;
}

// Older DRL models (band 3 above the DRL bound, below the noise-filter threshold, firmware below 3)
// know the delay as "DEL".
bool olderDrl(const InstrumentState& s) {
    using instrument::ModelBand;
    return ModelBand::of(s.modelNumber) == 3 && s.modelNumber > ModelBand::kDrlBound &&
           s.modelNumber < ModelBand::kNoiseFilterThreshold && s.firmwareVersion < 3.0;
}

} // namespace

// p / u counts divisions above the centre. With h = 418, 0 gives 212 and +4 gives 12, the highest
// place on the graph.
int groundMarkerTop(double p, double u, int h) {
    return clampInt(std::trunc((4 - ratio(p, u)) / 8 * (h - 18))) + 12;
}

// Runs the other way from the ground marker: a positive position moves right. With w = 434 and no
// margin, 0 gives 208 and +4 gives 408.
int xMarkerLeft(double p, double u, int w, int margin) {
    return margin + clampInt(std::trunc((ratio(p, u) + 4) / 8 * (w - 34))) + 8;
}

// A delay of -5 ms at 1 ms per division and 500 points gives X 250, the middle. A level of 1 V at
// 0.5 V per division and no offset gives 0x90000, two divisions above the centre.
GraphPoint triggerPoint(const InstrumentState& s, int points) {
    GraphPoint p;
    p.x = s.timePerDivision != 0 ? -(s.triggerDelay * points) / (10 * s.timePerDivision) : 0;
    const auto c = std::size_t(triggerChannel(s));
    const double vpd = s.voltsPerDivision[c];
    p.y = vpd != 0 ? (s.triggerLevel[c] + s.offset[c]) * kSpan / vpd / 8 + kCentre : kCentre;
    return p;
}

ArrowPlace arrowPlace(GraphPoint p, int graphHeight, int graphWidth, int points, int margin) {
    ArrowPlace a;
    a.top = clampInt(std::trunc((655360 - p.y) / 262144 * graphHeight)) - 15;
    a.left = (points > 0 ? clampInt(std::trunc(p.x * graphWidth / points)) : 0) - 5 + margin;
    return a;
}

// Reverses triggerPoint: X 250 of 500 at 1 ms per division gives back -5 ms. For a source that is
// not a channel, level stays unset and only the delay is sent.
TriggerChange triggerChange(const InstrumentState& s, GraphPoint p, int points) {
    TriggerChange t;
    t.delay = points > 0 ? s.timePerDivision * (p.x / points * -10) : 0;
    if (t.delay == 0) t.delay = 0; // never "-0"
    // Enough significant digits for 1 ns per division.
    const std::string delay = text::fmtSci(t.delay, 2, 6);
    if (s.triggerSource >= 0 && s.triggerSource <= 3) {
        const auto c = std::size_t(s.triggerSource);
        t.level = (p.y - kCentre) / kSpan * s.voltsPerDivision[c] * 8 - s.offset[c];
        const std::string level = text::fmtFixed(*t.level);
        // "DEL" without a colon stays under TRIG, whereas ":SWE" starts again from the root of the
        // command tree.
        t.command = olderDrl(s) ? "\rTRIG:LEV " + level + ";DEL " + delay + "\r"
                                : "\rTRIG:LEV " + level + ";:SWE:OFFS:TIME " + delay + "\r";
    } else {
        t.command = olderDrl(s) ? "\rTRIG:DEL " + delay + "\r" : "\rSWE:OFFS:TIME " + delay + "\r";
    }
    return t;
}

std::optional<double> offsetFromGroundDrop(int top, int graphHeight, double vpd) {
    const double t = graphHeight - 18;
    if (t < kMinTravel) return std::nullopt;
    // With a height of 418, t is 400: top 208 gives 0 and top 108 gives two divisions.
    return (t / 2 - (top - 8)) * 8 * vpd / t;
}

std::optional<double> offsetFromXDrop(int left, int graphWidth, double vpd) {
    const double t = graphWidth - 34;
    if (t < kMinTravel) return std::nullopt;
    // The sign is turned because right is positive: with a width of 434, left 312 gives two
    // divisions.
    return (t / 2 - (left - 12)) * vpd * -8 / t;
}

int positionOfOffset(double offset, double u, double vpd) {
    return vpd != 0 ? clampInt(std::trunc(offset * std::trunc(u) / vpd)) : 0;
}

// Moves the X marker to match a dropped ground marker. For a 418 by 434 graph, top 108 gives 412 -
// 400 * 100 / 400 = 312. Multiplying first keeps the integer division from losing the fraction.
int xMarkerLeftAfterGroundDrop(int top, int graphHeight, int graphWidth) {
    const int t = graphHeight - 18;
    return t > 0 ? (graphWidth - 22) - (graphWidth - 34) * (top - 8) / t : graphWidth - 22;
}

// The reverse step: on the same graph, left 312 gives 408 - 300 = 108.
int groundMarkerTopAfterXDrop(int left, int graphHeight, int graphWidth) {
    const int t = graphWidth - 34;
    return t > 0 ? (graphHeight - 10) - (graphHeight - 18) * (left - 12) / t : graphHeight - 10;
}

Readouts readouts(const InstrumentState& s, GraphPoint c2, GraphPoint c3, int points) {
    Readouts r;
    // Ten divisions cover all the points: 1 ms per division over 500 points is 20 µs per point.
    const double perPoint = points > 0 ? s.timePerDivision * 10 / points : 0;
    r.x1 = units::FormatSeconde("X1 = ", c2.x * perPoint);
    r.x2 = units::FormatSeconde("X2 = ", c3.x * perPoint);
    const double dx = std::abs(c3.x - c2.x);
    r.dx = units::FormatSeconde("dX = ", dx * perPoint);
    // Coinciding cursors have no frequency.
    r.invDx = dx * perPoint > 0 ? units::FormatHertz("1/dX = ", 1 / dx / perPoint / 1000) : "1/dX = -";
    const double y1 = (c2.y - kCentre) / kSpan * 8;
    const double y2 = (c3.y - kCentre) / kSpan * 8;
    for (std::size_t c = 0; c < 4; ++c) {
        const double vpd = s.voltsPerDivision[c];
        r.y1[c] = units::FormatVolt("Y1 =  ", y1 * vpd - s.offset[c], s.units[c]);
        r.y2[c] = units::FormatVolt("Y2 =  ", y2 * vpd - s.offset[c], s.units[c]);
        // The offset cancels out in a difference, so it is not subtracted here.
        r.dy[c] = units::FormatVolt("dY =  ", std::abs(y2 - y1) * vpd, s.units[c]);
    }
    return r;
}

} // namespace vk::control::live
