// `dvKT7833_screenCopy`: the instrument's screen as a drawing (traces, legends, position marks).
#include "instrument/kt7833/dvkt7833.h"
#include "instrument/kt7833/kt7833_exchange.h"
#include "instrument/kt7833/register_map.h"
#include "instrument/screen_copy/screen_drawing.h"

#include <optional>

namespace vk::instrument {

namespace {
constexpr int kDisplayMirror = 312; // instrument position to display units (187 -> 125)
// The sample value that is drawn at y = 0.
constexpr int kScreenSampleZero = 127;
constexpr std::size_t kPointCapacity = 2050;
constexpr int kFunctionSum = 1, kFunctionDifference = 2, kFunctionReverseDifference = 3;

// What is known of one channel during a screen copy. shown decides whether the channel is asked
// for, read whether there is anything to draw. position is already in display units.
struct Channel {
    bool shown = false;
    bool read = false; // its settings and samples arrived
    int voltsIndex = 0;
    int position = 0;
    ScreenPlot points;
};

// An index outside the table gives 0.0, so an odd register value cannot read past its end.
double tableValue(const auto& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < table.size()
               ? table[static_cast<std::size_t>(index)]
               : 0.0;
}

// Centres the trace on the origin: 250 samples run from x = -125 to 124, and a sample of 200 is
// drawn at y = 73. When inverted, 200 first becomes 55 and is drawn at -72.
ScreenPlot toPoints(const std::vector<std::uint8_t>& samples, bool inverted) {
    ScreenPlot p;
    const int n = static_cast<int>(samples.size());
    for (int i = 0; i < n; ++i) {
        const int s =
            inverted ? 255 - samples[static_cast<std::size_t>(i)] : samples[static_cast<std::size_t>(i)];
        p.x.push_back(static_cast<std::int16_t>(i - n / 2));
        p.y.push_back(static_cast<std::int16_t>(s - kScreenSampleZero));
    }
    return p;
}

// Reads the settings and samples of live channel c into ch.
link::Status readChannel(link::Session& session, int c, int function, Channel& ch) {
    int range = 0, probe = 0, position = 0;
    link::Status s = kt7833::readRegister(session, kt7833::reg::channel(kt7833::reg::kRangeRead, c),
                                          kt7833::Pace::WaitAndFlush, range);
    if (s >= 0) s = kt7833::readRegister(session, kt7833::reg::probe(c), kt7833::Pace::WaitAndFlush, probe);
    if (s >= 0)
        s = kt7833::readRegister(session, kt7833::reg::channel(kt7833::reg::kPositionRead, c),
                                 kt7833::Pace::WaitAndFlush, position);
    if (s < 0) return s;
    // This relies on the code for inverted channel 2 being one above the code for inverted channel
    // 1.
    const bool inverted = function == c + kt7833::kFunctionCh1Inverted;
    ch.voltsIndex = range + kt7833::kVoltsIndexPerProbe * probe;
    // The inversion is mirrored in instrument units first, then the result is turned into display
    // units.
    ch.position = kDisplayMirror - (inverted ? kt7833::kPositionMirror - position : position);
    std::string reply;
    s = kt7833::requestTrace(session, kt7833::writeRequest(kt7833::reg::kTransfer, c + 1),
                             kt7833::TraceRequest::Screen, reply);
    if (s < 0) return s;
    const auto samples = kt7833::traceSamples(reply, kPointCapacity);
    // The link worked but the reply had no readable count: read stays false and the channel is
    // left out without an error.
    if (!samples) return s;
    ch.points = toPoints(*samples, inverted);
    ch.read = true;
    return s;
}

// Leaves the result in ch1. Points that ch2 lacks count as 0, so with channel 2 unread a sum is
// just channel 1. Values lie between -127 and 128 before this, so the results fit 16 bits.
void combine(ScreenPlot& ch1, const ScreenPlot& ch2, int function) {
    for (std::size_t i = 0; i < ch1.y.size(); ++i) {
        const int a = ch1.y[i], b = i < ch2.y.size() ? ch2.y[i] : 0;
        const int v = function == kFunctionSum ? a + b : function == kFunctionDifference ? a - b : b - a;
        ch1.y[i] = static_cast<std::int16_t>(v);
    }
}
} // namespace

// Reads the display states, the time base and the trace function first, then the traces, and draws
// last. A failed register read in the first stage returns at once, with just the frame in the
// drawing. A failed trace does not stop the others.
link::Status dvKT7833_screenCopy(link::Session& session, ScreenDrawing& drawing) {
    drawing = ScreenDrawing{};
    addScreenFrame(drawing);
    Channel channels[2];
    link::Status s = link::kSuccess, firstFailure = link::kSuccess;
    // s holds the latest status and steers the next step; firstFailure keeps the earliest error,
    // which later successes would otherwise hide.
    const auto note = [&](link::Status status) {
        s = status;
        if (status < 0 && firstFailure >= 0) firstFailure = status;
    };

    int memoryState = kt7833::kMemoryNotShown;
    for (int c = 0; c < 2; ++c) {
        int state = 1;
        note(kt7833::readRegister(session, kt7833::reg::channel(kt7833::reg::kDisplayStateRead, c),
                                  kt7833::Pace::WaitAndFlush, state));
        if (s < 0) return s;
        // The last digit alone decides, and 0 means shown: 10 is shown, 11 is hidden.
        channels[c].shown = state % 10 == 0;
    }
    note(kt7833::readRegister(session, kt7833::reg::kMemoryState, kt7833::Pace::WaitAndFlush, memoryState));
    if (s < 0) return s;
    kt7833::discardInput(session);
    int timeBase = 0, function = 0;
    note(kt7833::readRegister(session, kt7833::reg::kTimeBase, kt7833::Pace::WaitAndFlush, timeBase));
    if (s >= 0)
        note(
            kt7833::readRegister(session, kt7833::reg::kTraceFunction, kt7833::Pace::WaitAndFlush, function));
    if (s < 0) return s;

    // A trace whose read fails draws nothing; the first failure is the result.
    for (int c = 0; c < 2; ++c)
        if (channels[c].shown) note(readChannel(session, c, function, channels[c]));
    // Stays empty when no memory is on the screen or its trace could not be read, and then nothing
    // is drawn for it.
    std::optional<ScreenPlot> stored;
    if (memoryState != kt7833::kMemoryNotShown) {
        kt7833::discardInput(session);
        std::string reply;
        note(kt7833::requestTrace(session,
                                  kt7833::writeRequest(kt7833::reg::kTransfer, kt7833::kTransferStoredTrace),
                                  kt7833::TraceRequest::ScreenStored, reply));
        if (s >= 0)
            if (const auto samples = kt7833::traceSamples(reply, kt7833::kMaxSamples))
                stored = toPoints(*samples, false);
    }

    const double secondsPerDivision = tableValue(kt7833::kSecondsPerDivision, timeBase);
    const auto legend = [&](int c) {
        drawing.legends.push_back(
            {screen_panel::kFirstLegend + c,
             FormatEchelle(c + 1, secondsPerDivision / 100,
                           tableValue(kt7833::kVoltsPerDivision, channels[c].voltsIndex) / 25)});
    };
    // With these functions the channels are drawn separately, each with its own legend and
    // position mark.
    if (function == 0 || function == kt7833::kFunctionCh1Inverted ||
        function == kt7833::kFunctionCh2Inverted) {
        for (int c = 0; c < 2; ++c) {
            if (!channels[c].read) continue;
            drawing.plots.push_back(channels[c].points);
            legend(c);
            drawing.marks.push_back(positionMark(c, channels[c].position));
        }
    } else if (function >= kFunctionSum && function <= kFunctionReverseDifference) {
        // The combined trace is built on channel 1's points, so without them there is no curve,
        // though both legends are still added.
        if (channels[0].read) {
            combine(channels[0].points, channels[1].points, function);
            drawing.plots.push_back(channels[0].points);
        }
        legend(0);
        legend(1);
    }
    if (stored) drawing.plots.push_back(*stored);
    kt7833::discardInput(session);
    // If channel 1 times out and channel 2 is read, the caller gets the time-out and a drawing
    // that still holds channel 2.
    return firstFailure < 0 ? firstFailure : s;
}

} // namespace vk::instrument
