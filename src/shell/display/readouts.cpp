#include "shell/display/readouts.h"

#include "platform/text/format.h"
#include "shell/display/display_texts.h"
#include "shell/display/text_rules.h"
#include "shell/state/colour_entries.h"
#include "shell/units/formatters.h"

#include <cmath>
#include <string_view>

namespace vk::shell::display {

namespace {

using files::TraceDescriptor;
namespace wk = window_kind;

constexpr std::size_t kBuffer = units::kReadoutBufferSize;
constexpr std::string_view kSquared = "\xC2\xB2"; // ²
// Where the uncalibrated mark goes: after "Y =" in cursor 1's texts, after "Y1 =" in the others.
constexpr std::size_t kMarkCursor1 = 4;
constexpr std::size_t kMarkDelta = 5;

bool sampleIndexAxis(const TraceDescriptor& t) {
    return t.secondsPerDivision == files::kSampleIndexAxis;
}
bool uncalibrated(const TraceDescriptor& t) {
    return t.kindFlag == files::kind_flag::Uncalibrated;
}
// Kinds whose samples are raw units converted by gain and offset for the read-outs.
bool convertsRaw(int kind) {
    return kind == wk::Traces || kind == wk::XY || kind == wk::Persistence || kind == wk::Recorder;
}

// A text with the value it shows, for the differences dX and dY.
struct Value {
    std::string text;
    double value = 0;
};

struct Selection {
    const ReadoutWindow& window;
    int slot;
    const TraceDescriptor& trace;
    int xSlot; // the X trace of an XY window, else the trace itself
    const TraceDescriptor& xTrace;
};

ReadoutText finished(std::string text, std::optional<int> colour, bool mark, std::size_t at) {
    if (mark) markUncalibrated(text, at);
    return {bounded(std::move(text), kBuffer), colour};
}

std::string label(std::string_view name, bool twoBlanks) {
    return std::string(name) + (twoBlanks ? " =  " : " = ");
}

// Cursor 1's X at position x on point i.
std::string cursorX(const Selection& s, double x, int i) {
    const int kind = s.window.kind;
    if (sampleIndexAxis(s.trace)) return "X = " + text::fmtIntBlankPad(truncInt(x), 7);
    if (wk::isFft(kind)) return units::FormatHertz("X = ", x);
    if (kind == wk::XY) return units::FormatVolt("X =  ", x * s.xTrace.gain - s.xTrace.offset, s.xTrace.unit);
    if (kind == wk::Persistence) return units::FormatSeconde("X = ", x * s.trace.secondsPerDivision / 100);
    if (kind != wk::Recorder) return units::FormatSeconde("X = ", s.trace.secondsPerPoint * i);
    return recorderPointDate(s.window.pages, s.trace.secondsPerPoint, i, s.window.usDates);
}

// A delta cursor's X ("X1" or "X2") at position x; the value is converted to the axis unit except
// on sample-index, frequency and recorder axes.
Value deltaX(const Selection& s, std::string_view name, double x) {
    const int kind = s.window.kind;
    if (sampleIndexAxis(s.trace)) return {label(name, false) + text::fmtFixedWidth(x, 0, 7), x};
    if (wk::isFft(kind)) return {units::FormatHertz(label(name, false), x), x};
    if (kind == wk::XY) {
        const double v = x * s.xTrace.gain - s.xTrace.offset;
        return {units::FormatVolt(label(name, true), v, s.xTrace.unit), v};
    }
    if (kind == wk::Persistence) {
        const double v = x * s.trace.secondsPerDivision / 100;
        return {units::FormatSeconde(label(name, false), v), v};
    }
    if (kind != wk::Recorder) {
        const double v = x * s.trace.secondsPerPoint;
        return {units::FormatSeconde(label(name, false), v), v};
    }
    return {recorderCursorDate(s.window.pages, s.trace.secondsPerPoint, x, s.window.usDates), x};
}

// Y of cursor 1 (delta false, name "Y") or of a delta cursor ("Y1", "Y2"), with the value in the
// trace's unit.
Value valueY(const Selection& s, std::string_view name, double y, bool delta) {
    const int kind = s.window.kind;
    const TraceDescriptor& t = s.trace;
    if (t.gain == 0) {
        if (!delta && kind == wk::Traces)
            return {label(name, false) + text::fmtIntBlankPad(truncInt(y), 7), y};
        return {label(name, false) + text::fmtFixed(y, 3), y};
    }
    if (kind == wk::Product)
        return {"Y =  " + text::fmtFixedWidth(y, 4, 7) + " V" + std::string(kSquared), y};
    if (kind == wk::Quotient) return {label(name, true) + text::fmtFixedWidth(y, 4, 7), y};
    if (kind == wk::FftDb) return {units::FormatdB(label(name, true), y), y};
    if (convertsRaw(kind)) {
        const double v = y * t.gain - t.offset;
        if (t.kindFlag == files::kind_flag::Current) return {units::FormatAmpere(label(name, true), v), v};
        return {units::FormatVolt(label(name, true), v, t.unit), v};
    }
    return {units::FormatVolt(label(name, true), y, t.unit), y};
}

std::string deltaY(const Selection& s, double d) {
    const int kind = s.window.kind;
    const TraceDescriptor& t = s.trace;
    if (t.gain == 0) return "dY = " + text::fmtFixed(d, 3);
    if (kind == wk::Product) return "Y =  " + text::fmtFixedWidth(d, 4, 7) + " V" + std::string(kSquared);
    if (kind == wk::Quotient) return "dY =  " + text::fmtFixedWidth(d, 4, 7);
    if (kind == wk::FftDb) return units::FormatdB("dY =  ", d);
    if (kind >= 2 && kind != wk::Recorder) return units::FormatVolt("dY =  ", d, t.unit);
    if (t.kindFlag == files::kind_flag::Current) return units::FormatAmpere("dY =  ", d);
    return units::FormatVolt("dY =  ", d, t.unit);
}

void cursorOneReadouts(const Selection& s, const CursorOne& c, Readouts& out) {
    const bool averagePower = s.window.kind == wk::AveragePower;
    const bool xy = s.window.kind == wk::XY;
    out[X] = finished(cursorX(s, c.x, c.pointIndex), averagePower ? colour_entry::Cursor1 : s.xSlot,
                      xy && uncalibrated(s.xTrace), kMarkCursor1);
    out[Y] = finished(valueY(s, "Y", c.y, false).text, averagePower ? colour_entry::Cursor1 : s.slot,
                      uncalibrated(s.trace), kMarkCursor1);
}

void deltaReadouts(const Selection& s, const ReadoutCursors& c, Readouts& out) {
    const int kind = s.window.kind;
    const bool xy = kind == wk::XY;
    const bool xMark = xy && uncalibrated(s.xTrace);
    const bool yMark = uncalibrated(s.trace);

    const Value x1 = deltaX(s, "X1", c.x1);
    const Value x2 = deltaX(s, "X2", c.x2);
    const Value y1 = valueY(s, "Y1", c.y1, true);
    const Value y2 = valueY(s, "Y2", c.y2, true);
    out[X1] = finished(x1.text, std::nullopt, xMark, kMarkDelta);
    out[Y1] = finished(y1.text, std::nullopt, yMark, kMarkDelta);
    out[X2] = finished(x2.text, std::nullopt, xMark, kMarkDelta);
    out[Y2] = finished(y2.text, std::nullopt, yMark, kMarkDelta);

    const double dx = std::fabs(x2.value - x1.value);
    std::string dxText;
    if (sampleIndexAxis(s.trace)) {
        dxText = "dX = " + text::fmtFixedWidth(dx, 0, 7);
        out[InvDX] = ReadoutText{};
    } else if (xy) {
        dxText = units::FormatVolt("dX =  ", dx, s.xTrace.unit);
    } else if (wk::isFft(kind)) {
        dxText = units::FormatHertz("dX = ", dx);
    } else if (kind != wk::Recorder) {
        dxText = units::FormatSeconde("dX = ", dx);
        out[InvDX] = finished(units::FormatHertz("1/dX = ", 1 / dx / 1000), s.slot, false, 0);
    } else if (x1.text == texts::noDate || x2.text == texts::noDate) {
        dxText = "dX = " + std::string(texts::noDate);
    } else {
        dxText = recorderDuration(s.window.pages, s.trace.secondsPerPoint, x1.value, x2.value);
    }
    out[DX] = finished(dxText, s.xSlot, xMark, kMarkDelta);
    out[DY] = finished(deltaY(s, std::fabs(y2.value - y1.value)), s.slot, yMark, kMarkDelta);
}

void clear(Readouts& out, std::initializer_list<Readout> which) {
    for (Readout r : which)
        out[r] = ReadoutText{};
}

constexpr std::initializer_list<Readout> kDeltaReadouts{X1, X2, DX, Y1, Y2, DY, InvDX};

} // namespace

int xyXTraceSlot(const files::WindowTraces& traces) {
    int found = 0;
    for (int k = 0; k < files::kSlotCount; ++k) {
        const TraceDescriptor& t = traces[static_cast<std::size_t>(k)].descriptor;
        if (t.plotHandle == 0 && t.gain != 0) found = k;
    }
    return found;
}

Readouts computeReadouts(const ReadoutWindow& window, const ReadoutCursors& cursors, ReadoutEvent event) {
    static const files::WindowTraces kNoTraces{};
    const files::WindowTraces& traces = window.traces ? *window.traces : kNoTraces;
    const bool commit = event == ReadoutEvent::Commit;
    Readouts out{};

    int slot = 0;
    if (window.kind == wk::Persistence) {
        const int ref = window.refTrace;
        if (ref < 1 || ref > 4 || traces[static_cast<std::size_t>(ref - 1)].descriptor.plotHandle == 0) {
            if (commit)
                clear(out, {X, Y});
            else
                clear(out, kDeltaReadouts);
            return out;
        }
        slot = ref - 1;
    } else {
        const CursorOne& c = cursors.cursor1;
        if (c.plotHandle == -1 || c.pointIndex == -1) {
            if (commit) clear(out, {X, Y});
            clear(out, kDeltaReadouts);
            return out;
        }
        for (int k = 0; k < files::kSlotCount; ++k) {
            if (traces[static_cast<std::size_t>(k)].descriptor.plotHandle == c.plotHandle) {
                slot = k;
                break;
            }
        }
    }
    const int xSlot = window.kind == wk::XY ? xyXTraceSlot(traces) : slot;
    const Selection s{window, slot, traces[static_cast<std::size_t>(slot)].descriptor, xSlot,
                      traces[static_cast<std::size_t>(xSlot)].descriptor};

    if (commit) cursorOneReadouts(s, cursors.cursor1, out);
    if (cursors.cursorCount > 1) deltaReadouts(s, cursors, out);
    return out;
}

} // namespace vk::shell::display
