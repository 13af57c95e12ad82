#pragma once
// The texts of the nine cursor read-outs of a graph window (X, Y of cursor 1; X1, X2, dX, Y1, Y2,
// dY, 1/dX of the delta cursors), from the window's kind, its trace descriptors and the cursors.
// Pure: the caller reads the cursors from the graph and writes the texts into the controls.
//
// Texts are UTF-8 (µ and ² become single Windows-1252 bytes where they leave the program), each cut
// to what fits a 40-byte read-out buffer.
#include "files/trace_model.h"
#include "shell/display/recorder_readouts.h"
#include "shell/display/window_kinds.h"
#include "shell/state/colour_entries.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace vk::shell::display {

// The order of readoutText in the window record, and of the read-out tops (coordo).
enum Readout { X = 0, Y, X1, X2, DX, Y1, Y2, DY, InvDX, ReadoutCount };
inline constexpr std::array<int, ReadoutCount> coordo{90, 104, 122, 136, 150, 182, 196, 210, 164};
inline constexpr int kReadoutLeft = 5;

// Colour entries of DisplayColours: traces 1 to 5 are 0 to 4.

// Event 1 (commit) refreshes X and Y, then the delta read-outs; event 2 (value changed) the delta
// read-outs only.
enum class ReadoutEvent { Commit = 1, ValueChanged = 2 };

struct ReadoutWindow {
    int kind = 0;
    const files::WindowTraces* traces = nullptr; // the window's five slots (waveInfo)
    int refTrace = 1;                            // persistence: the Ref control's value, 1 to 4
    std::span<const RecorderPage> pages;         // recorder: the page records
    bool usDates = false;                        // FormatDate 1: month/day/year, 12-hour clock
};

struct CursorOne {
    int plotHandle = -1; // -1: the cursor is on no point
    int pointIndex = -1;
    double x = 0;
    double y = 0;
};

struct ReadoutCursors {
    CursorOne cursor1;
    int cursorCount = 1; // cursors of the graph: more than one means the delta cursors are on
    double x1 = 0;       // cursor 2
    double y1 = 0;
    double x2 = 0; // cursor 3
    double y2 = 0;
};

struct ReadoutText {
    std::string text;
    std::optional<int> colour; // the DisplayColours entry to give it; none keeps its colour
    bool operator==(const ReadoutText&) const = default;
};

// One entry per read-out; none leaves that read-out as it is.
using Readouts = std::array<std::optional<ReadoutText>, ReadoutCount>;

// What ValCurseur writes for this event. The caller first checks that the panel is the active
// graph window's and that its strip is shown, and writes only to read-outs that exist.
Readouts computeReadouts(const ReadoutWindow& window, const ReadoutCursors& cursors, ReadoutEvent event);

// The X trace of an XY window: the last slot whose plotHandle is 0 and whose gain is not 0
// (slot 0 when none).
int xyXTraceSlot(const files::WindowTraces& traces);

} // namespace vk::shell::display
