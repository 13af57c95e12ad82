// Display commands as decisions: routing and refusals, the Display tab, the zoom ladder, the
// delta-cursor memory, the grid and persistence graticule, the live read-out block and the XY view.
#include "shell/display/display_commands.h"
#include "shell/display/display_state.h"
#include "shell/display/persistence_grid.h"
#include "shell/display/xy_view.h"
#include "shell/display/zoom_delta.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vk::shell::display;
using vk::files::Trace;
using vk::files::WindowTraces;
using vk::ui::Event;

namespace {

WindowTraces occupied(std::initializer_list<int> taken) {
    WindowTraces w{};
    for (int s : taken)
        w[static_cast<std::size_t>(s)].descriptor.plotHandle = 100 + s;
    return w;
}

} // namespace

TEST(DisplayCommands, Routing) {
    using T = DisplayTarget;
    struct Case {
        int id;
        int grafic;
        DisplayRoute want;
    };
    const Case cases[] = {
        {50, 2, {T::GraphWindow}}, {50, -3, {T::LiveWindow}}, {50, -1, {T::Refused, 4}},
        {50, -2, {T::Refused, 4}}, {51, 0, {T::GraphWindow}}, {51, -3, {T::LiveWindow}},
        {51, -1, {T::Refused, 4}}, {52, 0, {T::GraphWindow}}, {52, -3, {T::Refused, 4}},
        {53, -1, {T::NoWindow}},   {53, 3, {T::NoWindow}},    {55, 0, {T::GraphWindow}},
        {55, -3, {T::Refused, 4}}, {56, -2, {T::Refused, 4}}, {58, 1, {T::GraphWindow}},
        {58, -3, {T::LiveWindow}}, {58, -1, {T::Nothing}},    {58, -2, {T::Nothing}},
        {60, 0, {T::GraphWindow}}, {60, -3, {T::Refused, 4}}, {61, 4, {T::GraphWindow}},
        {61, -1, {T::Refused, 4}}, {54, 0, {T::Nothing}},     {57, 0, {T::Nothing}},
        {59, 0, {T::Nothing}},     {49, 0, {T::Nothing}},     {62, 0, {T::Nothing}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(routeDisplayCommand(c.id, c.grafic), c.want) << c.id << " on " << c.grafic;
}

TEST(DisplayCommands, XYAndFunctionRefusalsInOrder) {
    EXPECT_EQ(xyRefusal(20, 3, true, 2), 5);
    EXPECT_EQ(xyRefusal(1, 12, false, 0), 5);
    EXPECT_EQ(xyRefusal(0, 12, false, 1), 1);
    EXPECT_EQ(xyRefusal(0, 3, false, 1), 14);
    EXPECT_EQ(xyRefusal(0, 3, true, 1), 16);
    EXPECT_EQ(xyRefusal(0, 11, true, 2), std::nullopt);
    for (int kind : {1, 18, 19, 20, 21})
        EXPECT_EQ(functionRefusal(kind, 1, true), 5) << kind;
    EXPECT_EQ(functionRefusal(12, 12, false), 1);
    EXPECT_EQ(functionRefusal(0, 2, false), 14);
    EXPECT_EQ(functionRefusal(6, 2, true), std::nullopt);
}

TEST(DisplayCommands, DisplayTab) {
    using D = TabDispatcher;
    // A release over a button clears the highlights and runs its command.
    const std::pair<int, TabCommand> buttons[] = {
        {2, {D::Display, 50}}, {3, {D::Display, 51}}, {4, {D::Display, 53}}, {5, {D::Display, 55}},
        {6, {D::Display, 56}}, {7, {D::Display, 58}}, {8, {D::Display, 60}}, {9, {D::Display, 61}},
        {10, {D::Window, 63}}, {11, {D::Window, 64}},
    };
    for (const auto& [control, command] : buttons) {
        const auto a = displayTabEvent(control, Event::LeftClickUp);
        EXPECT_TRUE(a.clearHighlights) << control;
        EXPECT_EQ(a.command, command) << control;
    }
    EXPECT_EQ(displayTabEvent(12, Event::LeftClickUp), TabAction{});
    EXPECT_EQ(displayTabEvent(25, Event::LeftClickUp), TabAction{});

    TabAction button;
    button.highlight = {5};
    EXPECT_EQ(displayTabEvent(5, Event::MousePointerMove), button);
    EXPECT_EQ(displayTabEvent(5, Event::LeftClick), button);
    TabAction selector;
    selector.highlight = {12};
    selector.highlightSelectorFrame = true;
    EXPECT_EQ(displayTabEvent(13, Event::MousePointerMove), selector);
    EXPECT_EQ(displayTabEvent(12, Event::LeftClick), selector);
    TabAction background;
    background.clearHighlights = true;
    EXPECT_EQ(displayTabEvent(25, Event::MousePointerMove), background);
    EXPECT_EQ(displayTabEvent(30, Event::MousePointerMove), background);
    EXPECT_EQ(displayTabEvent(27, Event::LeftClick), TabAction{}); // a press on the background does nothing
    EXPECT_EQ(displayTabEvent(31, Event::MousePointerMove), TabAction{});

    TabAction choose;
    choose.clearHighlights = true;
    choose.activateSelectedWindow = true;
    EXPECT_EQ(displayTabEvent(13, Event::Commit), choose);
    EXPECT_EQ(displayTabEvent(5, Event::Commit), TabAction{});
}

TEST(DisplayCommands, ZoomLadderInAndOut) {
    const WindowTraces traces = occupied({0});
    struct Case {
        int kind;
        double zoom;
        bool in;
        double axisMin;
        std::optional<ZoomPlan> want;
    };
    const Case cases[] = {
        {0, 0.4, true, 1234.5, ZoomPlan{1, {1234, 1000}}},
        {0, 1, false, 0, ZoomPlan{0.4, {0, 2500}}},
        {19, 0.05, true, 0, ZoomPlan{0.1, {0, 10000}}}, // recorder: view of 10000 samples
        {0, 0.02, false, 10, ZoomPlan{0.01, {10, 100000}}},
        {0, 50, true, 900, ZoomPlan{100, {900, 10}}},
        {0, 100, true, 0, std::nullopt},
        {0, 0.01, false, 0, std::nullopt},
        {1, 1, false, -125, std::nullopt}, // XY stops at 1
        {1, 1, true, -125, ZoomPlan{2, {0, 125}}},
        {1, 2, false, -60.5, ZoomPlan{1, {64, 250}}},
        {18, 1, true, 0, std::nullopt},                // persistence: never
        {0, 0.3, true, 50, ZoomPlan{0.3, {50, 3333}}}, // off the ladder: kept, scroll recomputed
        {0, 1, true, std::nan(""), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoomCommand(c.kind, c.zoom, c.in, c.axisMin, traces), c.want) << c.kind << " " << c.zoom;

    // FFT: N is the point count of the first occupied slot, the position counts bins of slot 0's step.
    WindowTraces fft = occupied({0, 1});
    fft[0].descriptor.pointCount = 2048;
    fft[0].descriptor.secondsPerPoint = 0.5;
    EXPECT_EQ(zoomCommand(20, 1, true, 10, fft), (ZoomPlan{2, {20, 1024}}));
    EXPECT_EQ(zoomCommand(21, 1, false, 10, fft), std::nullopt);
    // A zero or non-finite step or point count from the file leaves everything as it is.
    for (double step : {0.0, std::nan(""), HUGE_VAL}) {
        WindowTraces bad = fft;
        bad[0].descriptor.secondsPerPoint = step;
        EXPECT_EQ(zoomCommand(20, 1, true, 10, bad), std::nullopt) << step;
    }
    WindowTraces noPoints = fft;
    noPoints[0].descriptor.pointCount = 0;
    EXPECT_EQ(zoomCommand(20, 1, true, 10, noPoints), std::nullopt);
    EXPECT_EQ(zoomCommand(20, 1, true, 10, WindowTraces{}), std::nullopt);
}

TEST(DisplayCommands, DeltaCursorMemory) {
    EXPECT_EQ(deltaSwitch(0), DeltaSwitch::Nothing);
    EXPECT_EQ(deltaSwitch(1), DeltaSwitch::On);
    EXPECT_EQ(deltaSwitch(3), DeltaSwitch::Off);

    resetDisplayState();
    DisplayState& s = displayState();
    const AxisRanges axes{0, 1000, -100, 100};
    // Never saved: a fifth in from the sides, a quarter in from top and bottom.
    EXPECT_EQ(deltaCursorsOn(s.Curs[2], 1, axes), (DeltaPositions{200, 50, 800, -50}));
    // Off at zoom 2, on again at zoom 5: X scaled by 2/5, Y as saved.
    s.Curs[2] = deltaCursorsOff({300, 10, 700, -10}, 2);
    EXPECT_EQ(s.Curs[2], (CursorMemo{300, 700, 10, -10, 2}));
    EXPECT_EQ(deltaCursorsOn(s.Curs[2], 5, axes), (DeltaPositions{120, 10, 280, -10}));
    EXPECT_EQ(deltaCursorsOn(s.Curs[2], 2, axes), (DeltaPositions{300, 10, 700, -10}));
    EXPECT_EQ(deltaCursorsOn(s.Curs[2], 0.4, axes), (DeltaPositions{1500, 10, 3500, -10}));

    // The memo stays with its window when an earlier window closes; a new window starts unsaved.
    s.graticulePlots[2] = {7, 8};
    displayWindowClosed(s, 0, 4);
    EXPECT_EQ(s.Curs[1], (CursorMemo{300, 700, 10, -10, 2}));
    EXPECT_EQ(s.graticulePlots[1], (std::vector<int>{7, 8}));
    EXPECT_EQ(s.Curs[3], CursorMemo{});
    displayWindowCreated(s, 1);
    EXPECT_EQ(s.Curs[1], CursorMemo{});
    EXPECT_TRUE(s.graticulePlots[1].empty());
    resetDisplayState();
}

TEST(DisplayCommands, GridAndPersistenceGraticule) {
    const auto segments = graticuleSegments();
    ASSERT_EQ(segments.size(), 66u);
    EXPECT_EQ(segments[0], (Segment{0, -75, 1000, -75}));
    EXPECT_EQ(segments[6], (Segment{0, 75, 1000, 75}));
    EXPECT_EQ(segments[7], (Segment{100, -100, 100, 100}));
    EXPECT_EQ(segments[15], (Segment{900, -100, 900, 100}));
    EXPECT_EQ(segments[16], (Segment{20, -3, 20, 3}));
    EXPECT_EQ(segments[65], (Segment{1000, -3, 1000, 3}));

    EXPECT_EQ(persistenceMapSlot(occupied({0, 1, 3})), 1);
    EXPECT_EQ(persistenceMapSlot(occupied({0, 1, 2, 3, 4})), 3);
    EXPECT_EQ(persistenceMapSlot(occupied({1, 2})), std::nullopt);

    // Other windows only toggle the grids.
    GridPlan plain;
    plain.gridVisible = true;
    EXPECT_EQ(gridCommand(0, false, occupied({0}), std::vector<int>{}), plain);

    // Persistence: grid on replaces any graticule drawn before; grid off removes it and plots the
    // map of the top layer again in place of the covered one.
    const WindowTraces layers = occupied({0, 1});
    const std::vector<int> drawn{200, 201, 202};
    GridPlan on;
    on.gridVisible = true;
    on.deletePlots = drawn;
    on.drawGraticule = true;
    EXPECT_EQ(gridCommand(18, false, layers, drawn), on);
    GridPlan off;
    off.deletePlots = drawn;
    off.remapSlot = 1;
    off.replacedMapPlot = 101;
    EXPECT_EQ(gridCommand(18, true, layers, drawn), off);
    GridPlan emptyOff;
    EXPECT_EQ(gridCommand(18, true, WindowTraces{}, std::vector<int>{}), emptyOff);

    // Live window: the flag follows the new grid state.
    EXPECT_EQ(liveGridCommand(false).gridVisible, true);
    EXPECT_EQ(liveGridCommand(false).liveGridFlag, true);
    EXPECT_EQ(liveGridCommand(true).liveGridFlag, false);
}

TEST(DisplayCommands, LiveReadoutBlock) {
    EXPECT_EQ(liveDeltaPlan(0, {true, true, true, true}, 0, 15), std::nullopt);
    const auto on = liveDeltaPlan(1, {true, true, false, true}, 0, 15);
    ASSERT_TRUE(on.has_value());
    EXPECT_TRUE(on->on);
    EXPECT_EQ(on->graphLeft, 128);
    EXPECT_EQ(on->cursorCount, 3);
    std::vector<std::pair<int, bool>> want{{7, true}, {12, true}, {13, true}, {14, true}, {15, true}};
    for (int k = 1; k <= 4; ++k) {
        const bool v = k != 3;
        want.emplace_back(7 + k, v);
        for (int c = 12 + 4 * k; c <= 15 + 4 * k; ++c)
            want.emplace_back(c, v);
    }
    EXPECT_EQ(on->visibility, want);
    EXPECT_EQ(on->textColours.front(), (std::pair<int, int>{12, 6}));
    EXPECT_EQ(on->channelTitles, (std::array<int, 4>{16, 20, 24, 28}));

    // RS-232 with mask 9 leaves channels 2 and 3 alone; mask 3 leaves channel 4.
    const auto off = liveDeltaPlan(3, {true, true, true, true}, 1, 9);
    ASSERT_TRUE(off.has_value());
    EXPECT_FALSE(off->on);
    EXPECT_EQ(off->graphLeft, -2);
    EXPECT_EQ(off->cursorCount, 1);
    EXPECT_EQ(off->visibility.size(), 5u + 2 * 5);
    for (const auto& [control, visible] : off->visibility) {
        EXPECT_FALSE(visible);
        EXPECT_TRUE(control != 9 && control != 10 && (control < 20 || control > 27)) << control;
    }
    EXPECT_TRUE(off->textColours.empty());
    const auto mask3 = liveDeltaPlan(1, {true, true, true, true}, 1, 3);
    EXPECT_EQ(mask3->visibility.size(), 5u + 3 * 5);
}

TEST(DisplayCommands, XYView) {
    WindowTraces source{};
    auto set = [&](int slot, int handle, int points, double gain) {
        auto& d = source[static_cast<std::size_t>(slot)].descriptor;
        d.plotHandle = handle;
        d.pointCount = points;
        d.gain = gain;
        d.offset = slot * 0.5;
        d.unitsPerDivision = gain * 25;
        d.secondsPerDivision = 0.001;
        d.secondsPerPoint = 1e-5;
        d.kindFlag = slot == 3 ? 888 : 0;
        d.unit = "V";
        d.comment = "c";
    };
    set(0, 11, 100, 0.02);
    set(1, 12, 80, 0.04);
    set(3, 14, 120, 0.08);
    EXPECT_EQ(traceCount(source), 3);
    EXPECT_EQ(slotOfPlot(source, 12), 1);
    EXPECT_EQ(slotOfPlot(source, 99), 0);

    const XYViewPlan plan = xyViewPlan(source, 1);
    EXPECT_EQ(plan.xSlot, 1);
    EXPECT_EQ(plan.ySlots, (std::vector<int>{0, 3}));
    const auto& d3 = plan.descriptors[3];
    EXPECT_EQ(d3.plotHandle, 0);
    EXPECT_EQ(d3.pointCount, 80); // the smaller of its own and the X trace's
    EXPECT_EQ(d3.gain, 0.08);
    EXPECT_EQ(d3.offset, 1.5);
    EXPECT_EQ(d3.unitsPerDivision, 2.0);
    EXPECT_EQ(d3.secondsPerDivision, 0.001);
    EXPECT_EQ(d3.kindFlag, 888);
    EXPECT_EQ(d3.unit, "V");
    EXPECT_EQ(d3.secondsPerPoint, 0); // not carried over
    EXPECT_EQ(d3.comment, "");
    EXPECT_EQ(plan.descriptors[1].pointCount, 80);
    EXPECT_EQ(plan.descriptors[1].plotHandle, 0);
    EXPECT_EQ(plan.descriptors[2].pointCount, 0);

    // Pairs from both sample types, never past either trace.
    Trace x;
    x.samples = vk::files::Int16Samples{1, -2, 3, 4};
    Trace y;
    y.samples = vk::files::DoubleSamples{0.5, 1.5, 2.5};
    const auto p = xyPoints(x, y, 80);
    EXPECT_EQ(p.x, (std::vector<double>{1, -2, 3}));
    EXPECT_EQ(p.y, (std::vector<double>{0.5, 1.5, 2.5}));
    EXPECT_TRUE(xyPoints(x, y, -5).x.empty());
    EXPECT_EQ(xyPoints(x, y, 2).y, (std::vector<double>{0.5, 1.5}));
}
