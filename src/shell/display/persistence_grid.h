#pragma once
// Display command 50 (grid) and the graticule of persistence windows (TraceGrille) as plans: which
// grids to show, which plots to delete, which lines to draw and which map to plot again.
#include "files/trace_model.h"

#include <optional>
#include <span>
#include <vector>

namespace vk::shell::display {

// The graticule is drawn in the grid colour, entry 8 of DisplayColours.
inline constexpr int kGridColourEntry = 8;

struct Segment {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    bool operator==(const Segment&) const = default;
};

// The graticule of a persistence map, in map coordinates (X 0 to 1000, Y -100 to 100): seven
// horizontal lines at Y -75 to 75 step 25, nine vertical lines at X 100 to 900, and 50 tick marks at
// X 20 to 1000 from Y -3 to 3; in that order.
std::vector<Segment> graticuleSegments();

// Placement of a persistence map as a scaled intensity plot: 250 columns by 176 rows of one byte,
// column c at X = 2 + 4c, row r at Y = 100 - 1.15r.
inline constexpr int kMapColumns = 250;
inline constexpr int kMapRows = 176;
inline constexpr double kMapX0 = 2;
inline constexpr double kMapXStep = 4;
inline constexpr double kMapY0 = 100;
inline constexpr double kMapYStep = -1.15;

// The slot whose map shows the whole picture: the last of the run of occupied slots from slot 0,
// at most slot 3; none when slot 0 is free.
std::optional<int> persistenceMapSlot(const files::WindowTraces& traces);

struct GridPlan {
    bool gridVisible = false; // the X and Y grids of the graph afterwards
    // Live window only: the new live-grid flag of the instrument state.
    bool liveGridFlag = false;
    // Persistence windows: the graticule plots to delete first (the window's recorded ones)...
    std::vector<int> deletePlots;
    // ...then, turning the grid on, draw graticuleSegments() and record the new plots;
    bool drawGraticule = false;
    // turning it off, plot the map of this slot again (its cells read back from its plot), put the
    // new handle in the slot and delete the covered plot replacedMapPlot.
    std::optional<int> remapSlot;
    int replacedMapPlot = 0;
    bool operator==(const GridPlan&) const = default;
};

// xGridVisible: the graph's X grid now; graticulePlots: the window's recorded graticule plots.
GridPlan gridCommand(int kind, bool xGridVisible, const files::WindowTraces& traces,
                     std::span<const int> graticulePlots);
// On the live window the grid state is the live-grid flag: set from the X grid's visibility, both
// grids set to the opposite, and the flag inverted.
GridPlan liveGridCommand(bool xGridVisible);

} // namespace vk::shell::display
