#pragma once
// The scales strip of a graph window: its layout, its heading, the legend line of each trace slot
// (number, vertical scale with coupling and bandwidth-limit symbols, time per division), the
// comment indicators and the zoom label. Pure: the caller creates and moves the controls.
#include "files/trace_model.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::shell::display {

inline constexpr int kStripWidth = 170;
// Legend lines are built in buffers of this size and cut to fit.
inline constexpr std::size_t kLegendBufferSize = 100;

struct ControlPlace {
    int top = 0;
    int left = 0;
    int height = 0; // 0: the control's own size
    int width = 0;
    bool operator==(const ControlPlace&) const = default;
};

// Layout of the strip, in pixels from the window's top-left corner (read-out tops: coordo).
inline constexpr ControlPlace kStripFrame1{3, 3, 85, 164};
inline constexpr ControlPlace kStripFrame2{89, 3, 31, 164};
inline constexpr ControlPlace kRefControl{94, 120, 0, 40};
inline constexpr ControlPlace kDeltaFrame1{121, 3, 59, 164};
inline constexpr ControlPlace kDeltaFrame2{181, 3, 45, 164};
inline constexpr int kZoomLabelTop = 10;
// The strip's texts: a small font, 12 pixels a line, so that lines 14 pixels apart and the heading
// above them stay clear of each other; a legend line shrinks further to end before the comment
// indicators (left 152), a read-out to end inside its frame.
inline constexpr int kStripTextPixels = 10;
inline constexpr int kLegendTextWidth = 147;
inline constexpr int kReadoutTextWidth = 161;
ControlPlace legendPlace(int slot);           // top 14k + 16, left 5
ControlPlace commentIndicatorPlace(int slot); // top 14k + 18, left 152

// The strip's title: "Scales" at left 50, or in a recorder window the recording duration at left 20.
struct StripHeading {
    std::string_view text;
    ControlPlace place;
};
StripHeading stripHeading(int kind, int langue);

// Coupling 0, 1, 2: "~", "=", "gnd"; bandwidth limit 0 to 3: four blanks, or a macron and one to
// three backslashes padded to four characters. A code outside the table shows "?" (the bandwidth
// symbol padded to four characters).
std::string_view couplingSymbol(int coupling);
std::string_view bandwidthSymbol(int bandwidthLimit);

// The vertical scale text ("500.0 mV", "Auto  " in computed-result windows) and the time text
// ("500.000000 µs", "1:02:05 (3725 s)", "100 pixels" on a sample-index axis).
std::string legendScaleText(int kind, const files::TraceDescriptor& t);
std::string legendTimeText(double secondsPerDivision);

// Whether slot k gets a legend line: it holds a trace, or, in an XY window, it has a scale (the X
// trace has no plot of its own). FFT windows have no legend lines.
bool hasLegendLine(int kind, const files::TraceDescriptor& t);

// The legend line of slot k; xySource names the X slot of an XY window ("X"; the others read "Y").
std::string legendLine(int kind, int slot, const files::TraceDescriptor& t, int xySource);

struct LegendEntry {
    int slot = 0;
    std::string text;
    int colour = 0;            // DisplayColours entry: the trace's, the cursor-1 colour in average power
    bool commentShown = false; // the comment indicator is visible only for a trace with a comment
    std::string comment;       // its tooltip
    bool operator==(const LegendEntry&) const = default;
};

// The lines AfficheLegende adds: one per slot that should have one and has none yet (hasLine).
std::vector<LegendEntry> legendEntries(int kind, const files::WindowTraces& traces, int xySource,
                                       const std::array<bool, files::kSlotCount>& hasLine);

// Showing and hiding the strip move the graph (control 2), the scroll bar, the zoom label and the
// trace markers (controls 3 to 7).
struct StripGeometry {
    int graphLeft = 0;
    std::optional<int> graphWidth; // none: unchanged
    int scrollLeft = 0;
    std::optional<int> scrollWidth;
    int zoomLabelShift = 0; // added to the zoom label's left, when it exists
    int markerLeft = 0;
    bool operator==(const StripGeometry&) const = default;
};
StripGeometry stripShownGeometry(int graphWidth);
StripGeometry stripHiddenGeometry(int graphWidth);

// The zoom label: "X 2" from 1 up, "X 0.400000" below; at left strip width + 10 in trace, XY and
// recorder windows, + 100 in the others.
std::string zoomLabelText(double zoom);
ControlPlace zoomLabelPlace(int kind, int stripWidth);

} // namespace vk::shell::display
