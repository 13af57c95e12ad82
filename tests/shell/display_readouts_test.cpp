// Cursor read-outs: one small synthetic window per window kind, cursors placed by hand, and the nine
// texts expected from the read-out rules (written out by hand, byte for byte).
#include "shell/display/readouts.h"

#include "platform/text/encoding.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

using namespace vk::shell::display;
using vk::files::Trace;
using vk::files::TraceDescriptor;
using vk::files::WindowTraces;

namespace {

struct Slot {
    int slot;
    TraceDescriptor d;
};

WindowTraces traces(std::initializer_list<Slot> taken) {
    WindowTraces w{};
    for (const auto& s : taken)
        w[static_cast<std::size_t>(s.slot)].descriptor = s.d;
    return w;
}

TraceDescriptor trace(int handle, double gain, double offset, double spd, double spp, std::string unit,
                      int kindFlag = 0) {
    TraceDescriptor d;
    d.plotHandle = handle;
    d.gain = gain;
    d.offset = offset;
    d.secondsPerDivision = spd;
    d.secondsPerPoint = spp;
    d.unit = std::move(unit);
    d.kindFlag = kindFlag;
    return d;
}

// Expected entries: a text with a colour, a text whose colour is kept, an untouched read-out.
std::optional<ReadoutText> T(std::string text, int colour) {
    return ReadoutText{std::move(text), colour};
}
std::optional<ReadoutText> K(std::string text) {
    return ReadoutText{std::move(text), std::nullopt};
}
const std::optional<ReadoutText> _ = std::nullopt;

ReadoutCursors cursors(int handle, int index, double x, double y, int count, double x1 = 0, double y1 = 0,
                       double x2 = 0, double y2 = 0) {
    return {{handle, index, x, y}, count, x1, y1, x2, y2};
}

void expectReadouts(const Readouts& got, const Readouts& want, const std::string& name) {
    static const char* names[] = {"X", "Y", "X1", "X2", "dX", "Y1", "Y2", "dY", "1/dX"};
    for (int r = 0; r < ReadoutCount; ++r) {
        const auto& g = got[static_cast<std::size_t>(r)];
        const auto& w = want[static_cast<std::size_t>(r)];
        ASSERT_EQ(g.has_value(), w.has_value()) << name << " " << names[r];
        if (!w) continue;
        EXPECT_EQ(g->text, w->text) << name << " " << names[r];
        EXPECT_EQ(g->colour, w->colour) << name << " " << names[r];
    }
}

struct Case {
    std::string name;
    int kind;
    WindowTraces window;
    ReadoutCursors cursors;
    Readouts want;
    int refTrace = 1;
};

void runCases(std::initializer_list<Case> cases, ReadoutEvent event = ReadoutEvent::Commit) {
    for (const auto& c : cases) {
        ReadoutWindow w{c.kind, &c.window, c.refTrace, {}, false};
        expectReadouts(computeReadouts(w, c.cursors, event), c.want, c.name);
    }
}

// Kind 0: slot 0 a calibrated voltage trace, slot 1 a current trace, slot 2 an uncalibrated trace,
// slot 3 raw samples on a sample-index axis.
const WindowTraces kTraces = traces({
    {0, trace(11, 0.02, 0.1, 0.001, 1e-5, "V")},
    {1, trace(12, 0.5, 0, 0.001, 1e-5, "A", 2)},
    {2, trace(13, 0.01, 0, 0.001, 1e-6, "V", 1)},
    {3, trace(14, 0, 0, 1000, 1, "V")},
});

} // namespace

TEST(DisplayReadouts, TraceWindows) {
    runCases({
        {"volts",
         0,
         kTraces,
         cursors(11, 250, 250, 100, 3, 120, 50, 600, 150),
         {T("X =  2.5000 ms", 0), T("Y =   1.9000 V", 0), K("X1 =  1.2000 ms"), K("X2 =  6.0000 ms"),
          T("dX =  4.8000 ms", 0), K("Y1 =   900.00 mV"), K("Y2 =   2.9000 V"), T("dY =   2.0000 V", 0),
          T("1/dX =  208.33 Hz", 0)}},
        {"amperes",
         0,
         kTraces,
         cursors(12, 250, 250, 10, 3, 120, 50, 600, 150),
         {T("X =  2.5000 ms", 1), T("Y =   5.0000 A", 1), K("X1 =  1.2000 ms"), K("X2 =  6.0000 ms"),
          T("dX =  4.8000 ms", 1), K("Y1 =   25.000 A"), K("Y2 =   75.000 A"), T("dY =   50.000 A", 1),
          T("1/dX =  208.33 Hz", 1)}},
        // The mark '>' stands right before the value; the X texts of a time axis carry none.
        {"uncalibrated",
         0,
         kTraces,
         cursors(13, 2000, 2000, 50, 3, 2000, 50, 7000, -150),
         {T("X =  2.0000 ms", 2), T("Y = > 500.00 mV", 2), K("X1 =  2.0000 ms"), K("X2 =  7.0000 ms"),
          T("dX =  5.0000 ms", 2), K("Y1 = > 500.00 mV"), K("Y2 = >-1.5000 V"), T("dY = > 2.0000 V", 2),
          T("1/dX =  200.00 Hz", 2)}},
        // Sample-index axis and raw units: whole numbers, 1/dX empty.
        {"sample index",
         0,
         kTraces,
         cursors(14, 1234, 1234.7, 87.9, 3, 100.4, 10.25, 350.6, -20.5),
         {T("X =    1234", 3), T("Y =      87", 3), K("X1 =     100"), K("X2 =     351"),
          T("dX =     250", 3), K("Y1 = 10.250"), K("Y2 = -20.500"), T("dY = 30.750", 3), K("")}},
        // An unknown plot handle reads slot 0.
        {"no slot matches",
         0,
         kTraces,
         cursors(99, 250, 250, 100, 1),
         {T("X =  2.5000 ms", 0), T("Y =   1.9000 V", 0), _, _, _, _, _, _, _}},
    });
}

TEST(DisplayReadouts, CursorOnNoPointEmptiesTheReadouts) {
    const std::string e;
    runCases({
        {"no plot",
         0,
         kTraces,
         cursors(-1, 3, 0, 0, 3),
         {K(e), K(e), K(e), K(e), K(e), K(e), K(e), K(e), K(e)}},
        {"no index",
         0,
         kTraces,
         cursors(11, -1, 0, 0, 1),
         {K(e), K(e), K(e), K(e), K(e), K(e), K(e), K(e), K(e)}},
    });
    runCases({{"value changed",
               0,
               kTraces,
               cursors(-1, -1, 0, 0, 3),
               {_, _, K(e), K(e), K(e), K(e), K(e), K(e), K(e)}}},
             ReadoutEvent::ValueChanged);
}

TEST(DisplayReadouts, ValueChangedRefreshesTheDeltaReadoutsOnly) {
    runCases(
        {{"delta on",
          0,
          kTraces,
          cursors(11, 250, 250, 100, 3, 120, 50, 600, 150),
          {_, _, K("X1 =  1.2000 ms"), K("X2 =  6.0000 ms"), T("dX =  4.8000 ms", 0), K("Y1 =   900.00 mV"),
           K("Y2 =   2.9000 V"), T("dY =   2.0000 V", 0), T("1/dX =  208.33 Hz", 0)}},
         {"delta off",
          0,
          kTraces,
          cursors(11, 250, 250, 100, 1, 120, 50, 600, 150),
          {_, _, _, _, _, _, _, _, _}}},
        ReadoutEvent::ValueChanged);
}

TEST(DisplayReadouts, XYWindow) {
    // Slot 0 is the X trace (no plot, a gain; uncalibrated), slot 1 is plotted against it.
    const WindowTraces xy = traces({
        {0, trace(0, 0.04, 0.2, 0.001, 1e-5, "V", 1)},
        {1, trace(21, 0.2, 0, 0.001, 1e-5, "V")},
    });
    runCases({{"xy",
               1,
               xy,
               cursors(21, 5, 30, -10, 3, -50, 20, 80, -30),
               {T("X = > 1.0000 V", 0), T("Y =  -2.0000 V", 1), K("X1 = >-2.2000 V"), K("X2 = > 3.0000 V"),
                T("dX = > 5.2000 V", 0), K("Y1 =   4.0000 V"), K("Y2 =  -6.0000 V"), T("dY =   10.000 V", 1),
                _}}});
    // The X trace is the last slot without a plot and with a gain.
    WindowTraces two = xy;
    two[3].descriptor = trace(0, 0.1, 0, 0.001, 1e-5, "A");
    EXPECT_EQ(xyXTraceSlot(two), 3);
    EXPECT_EQ(xyXTraceSlot(WindowTraces{}), 0);
}

TEST(DisplayReadouts, ComputedWindows) {
    const WindowTraces result = traces({{0, trace(31, 1, 0, 0.001, 0.0001, "V")}});
    const WindowTraces power = traces({{0, trace(41, 1, 0, 1, 0.5, "W")}});
    runCases({
        {"product",
         4,
         result,
         cursors(31, 30, 30, 1.5, 3, 20, 0.25, 70, -0.75),
         {T("X =  3.0000 ms", 0), T("Y =   1.5000 V\xC2\xB2", 0), K("X1 =  2.0000 ms"), K("X2 =  7.0000 ms"),
          T("dX =  5.0000 ms", 0), K("Y =   0.2500 V\xC2\xB2"), K("Y =  -0.7500 V\xC2\xB2"),
          T("Y =   1.0000 V\xC2\xB2", 0), T("1/dX =  200.00 Hz", 0)}},
        {"quotient",
         5,
         result,
         cursors(31, 30, 30, 2.5, 3, 20, 1, 70, 4),
         {T("X =  3.0000 ms", 0), T("Y =   2.5000", 0), K("X1 =  2.0000 ms"), K("X2 =  7.0000 ms"),
          T("dX =  5.0000 ms", 0), K("Y1 =   1.0000"), K("Y2 =   4.0000"), T("dY =   3.0000", 0),
          T("1/dX =  200.00 Hz", 0)}},
        // Computed results are plotted in their unit: no gain or offset applied.
        {"sum",
         2,
         result,
         cursors(31, 30, 30, 0.05, 3, 20, 2, 70, 0.5),
         {T("X =  3.0000 ms", 0), T("Y =   50.000 mV", 0), K("X1 =  2.0000 ms"), K("X2 =  7.0000 ms"),
          T("dX =  5.0000 ms", 0), K("Y1 =   2.0000 V"), K("Y2 =   500.00 mV"), T("dY =   1.5000 V", 0),
          T("1/dX =  200.00 Hz", 0)}},
        // Average power: X and Y in the cursor-1 colour, the differences in the trace's.
        {"average power",
         12,
         power,
         cursors(41, 3, 3, 2000, 3, 0, 0.0005, 4, -0.0005),
         {T("X =  1.5000 s", 9), T("Y =   2.0000 kW", 9), K("X1 =  0.0000 s"), K("X2 =  2.0000 s"),
          T("dX =  2.0000 s", 0), K("Y1 =   500.00 \xC2\xB5W"), K("Y2 =  -500.00 \xC2\xB5W"),
          T("dY =   1.0000 mW", 0), T("1/dX =   500.0 mHz", 0)}},
    });
}

TEST(DisplayReadouts, FftWindows) {
    const WindowTraces fft = traces({{0, trace(51, 1, 0, 0, 0.5, "V")}});
    runCases({
        {"linear",
         20,
         fft,
         cursors(51, 25, 12.5, 0.3, 3, 0.5, 2, 8.5, 0.5),
         {T("X =  12.500 kHz", 0), T("Y =   300.00 mV", 0), K("X1 =  500.00 Hz"), K("X2 =  8.5000 kHz"),
          T("dX =  8.0000 kHz", 0), K("Y1 =   2.0000 V"), K("Y2 =   500.00 mV"), T("dY =   1.5000 V", 0), _}},
        {"dB",
         21,
         fft,
         cursors(51, 0, 0.0005, -45.6, 3, 0.5, -10, 8.5, -30.5),
         {T("X =   500.0 mHz", 0), T("Y =   -45.60 dB", 0), K("X1 =  500.00 Hz"), K("X2 =  8.5000 kHz"),
          T("dX =  8.0000 kHz", 0), K("Y1 =   -10.00 dB"), K("Y2 =   -30.50 dB"), T("dY =    20.50 dB", 0),
          _}},
    });
}

TEST(DisplayReadouts, PersistenceWindow) {
    TraceDescriptor layer = trace(61, 0.08, 0.4, 0.002, 0, "V", 888);
    const WindowTraces map = traces({{0, trace(60, 0.1, 0, 0.001, 0, "V", 888)}, {1, layer}});
    const std::string e;
    Case selected{"ref 2",
                  18,
                  map,
                  cursors(-1, -1, 250, 50, 3, 100, 25, 850, -25),
                  {T("X =  5.0000 ms", 1), T("Y =   3.6000 V", 1), K("X1 =  2.0000 ms"), K("X2 =  17.000 ms"),
                   T("dX =  15.000 ms", 1), K("Y1 =   1.6000 V"), K("Y2 =  -2.4000 V"),
                   T("dY =   4.0000 V", 1), T("1/dX =  66.667 Hz", 1)},
                  2};
    // An empty Ref trace (or a Ref value outside 1 to 4) empties X and Y and leaves the rest.
    Case empty{"ref 3", 18, map, cursors(-1, -1, 250, 50, 3), {K(e), K(e), _, _, _, _, _, _, _}, 3};
    Case outside{"ref 7", 18, map, cursors(-1, -1, 250, 50, 3), {K(e), K(e), _, _, _, _, _, _, _}, 7};
    runCases({selected, empty, outside});
    Case emptyDelta{"ref 3 delta",
                    18,
                    map,
                    cursors(-1, -1, 250, 50, 3),
                    {_, _, K(e), K(e), K(e), K(e), K(e), K(e), K(e)},
                    3};
    runCases({emptyDelta}, ReadoutEvent::ValueChanged);
}

TEST(DisplayReadouts, HugeAndTinyValuesFromFilesStayInTheBuffer) {
    const WindowTraces huge = traces({
        {0, trace(1, 1e30, 0, 0.001, 1e30, "V")},
        {1, trace(2, 0, 0, 0.001, 1e-30, "V")},
        {2, trace(3, 1e300, -1e300, 0.001, 1e300, "V", 1)},
    });
    for (int kind : {0, 1, 2, 4, 5, 12, 18, 20, 21}) {
        for (int handle : {1, 2, 3}) {
            ReadoutWindow w{kind, &huge, handle, {}, false};
            const auto got =
                computeReadouts(w, cursors(handle, 99999, 1e300, -1e300, 3, -1e300, 1e300, 1e300, -1e300),
                                ReadoutEvent::Commit);
            for (const auto& r : got)
                if (r) {
                    EXPECT_LE(vk::text::utf8Length(r->text), 39u) << kind << " " << r->text;
                }
        }
    }
    // A step of 1e-30 s reads as zero picoseconds; a gain of 1e30 gives a long text cut at 39.
    ReadoutWindow w{0, &huge, 1, {}, false};
    auto got = computeReadouts(w, cursors(2, 10, 10, 1, 1), ReadoutEvent::Commit);
    EXPECT_EQ(got[X]->text, "X =    0.00 ps");
    got = computeReadouts(w, cursors(1, 1, 1, 1, 1), ReadoutEvent::Commit);
    EXPECT_EQ(got[Y]->text.size(), 39u);
    EXPECT_EQ(got[Y]->text.substr(0, 10), "Y =  10000");
}
