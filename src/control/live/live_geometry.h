#pragma once
// The real-time window's numbers: marker placement, the trigger point and its command, offsets
// from dropped markers, cursor read-out values and the colour tables. No UI here.
//
// Y is a screen code (0x80000 the centre, 0x40000 for 8 divisions, larger codes higher on the
// graph); a level or read-out above the centre is positive, for the trigger and for the cursors.
#include "instrument/instrument_state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vk::control::live {

// `CouleurTrace`: colours by the instrument's colour index.
inline constexpr std::array<std::uint32_t, 8> kCouleurTrace{0x000000, 0x0000FF, 0x00C000, 0x00FFFF,
                                                            0xFF0000, 0xFF00FF, 0xFFCC00, 0x00FFFF};
// `CoulDegradBase`: rows red, green, blue, magenta, yellow, orange; shade 0 pure, 7 palest.
extern const std::array<std::array<std::uint32_t, 8>, 6> kCoulDegradBase;

// Ground marker 38 + c: top in the window of height windowHeight.
int groundMarkerTop(double position, double unitsPerDivision, int windowHeight);
// X marker 34 + c: left in the window of width windowWidth with the plot margin.
int xMarkerLeft(double position, double unitsPerDivision, int windowWidth, int margin);

struct GraphPoint {
    double x = 0, y = 0;
};
// `PositionTrigger`: the trigger cursor's point from the trigger settings.
GraphPoint triggerPoint(const instrument::InstrumentState& s, int points);
// `AffichageTtrigger`: the arrow's top and left.
struct ArrowPlace {
    int top = 0, left = 0;
};
ArrowPlace arrowPlace(GraphPoint p, int graphHeight, int graphWidth, int points, int margin);

// The trigger cursor released at p: the new level (channel sources) and delay, and the command.
struct TriggerChange {
    std::optional<double> level; // for the source channel
    double delay = 0;
    std::string command;
};
TriggerChange triggerChange(const instrument::InstrumentState& s, GraphPoint p, int points);

// Offsets from a dropped ground marker (its new top) or X marker (its new left); guarded against
// graphs too small to measure (nullopt).
std::optional<double> offsetFromGroundDrop(int top, int graphHeight, double voltsPerDivision);
std::optional<double> offsetFromXDrop(int left, int graphWidth, double voltsPerDivision);
// Position units of an offset.
int positionOfOffset(double offset, double unitsPerDivision, double voltsPerDivision);
// Where the other marker of the channel goes.
int xMarkerLeftAfterGroundDrop(int top, int graphHeight, int graphWidth);
int groundMarkerTopAfterXDrop(int left, int graphHeight, int graphWidth);

// `ValeurCurseurs`: the read-out texts from cursors 2 and 3.
struct Readouts {
    std::string x1, x2, dx, invDx;
    std::array<std::string, 4> y1, y2, dy;
};
Readouts readouts(const instrument::InstrumentState& s, GraphPoint c2, GraphPoint c3, int points);

} // namespace vk::control::live
