#pragma once
// What a screen copy of the KT5833 or KT7833 family draws on the `ScreenCopyPanel` (panel 8): the
// frame lines and traces on the graph (control 2, X -500..500 and Y -100..100 unless xRange says
// otherwise), the scale legends (controls 5 and 6) and the position marks (controls 3, 4 below or
// above the screen, 7, 8 beside it). The drivers fill it; the panel glue only renders it.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vk::instrument {

namespace screen_panel {
inline constexpr int kPanel = 8;
inline constexpr int kGraph = 2;
inline constexpr int kFirstOffScreenMark = 3; // + channel index
inline constexpr int kFirstLegend = 5;        // + channel index
inline constexpr int kFirstOnScreenMark = 7;  // + channel index
inline constexpr int kHiddenAtStart[] = {7, 8, 3, 4};
} // namespace screen_panel

struct ScreenLine {
    int x1, y1, x2, y2;
    bool operator==(const ScreenLine&) const = default;
};

struct ScreenPlot {
    std::vector<std::int16_t> x;
    std::vector<std::int16_t> y;
    bool operator==(const ScreenPlot&) const = default;
};

struct ScreenMark {
    int control;
    int top;
    bool operator==(const ScreenMark&) const = default;
};

struct ScreenLegend {
    int control;
    std::string text;
    bool operator==(const ScreenLegend&) const = default;
};

struct ScreenDrawing {
    std::vector<ScreenLine> lines;
    std::vector<ScreenPlot> plots; // thin solid black lines, no point markers
    std::vector<ScreenLegend> legends;
    std::vector<ScreenMark> marks; // the marks shown (all four are hidden first)
    std::optional<std::pair<int, int>> xRange;
};

// The two frame lines every copy starts with: the bottom and right edges of the screen.
void addScreenFrame(ScreenDrawing& d);

// The mark of channel index c (0 or 1) for a position in display units (125 centre, 25 bottom,
// 225 top of the screen).
ScreenMark positionMark(int c, int position);

// `FormatEchelle`: "CH<n>  <volts per division>  <time per division>" for 25 units a division and
// 100 points a division; uncalibrated puts '>' as the fifth character.
std::string FormatEchelle(int channel, double secondsPerPoint, double voltsPerUnit,
                          bool uncalibrated = false);

} // namespace vk::instrument
