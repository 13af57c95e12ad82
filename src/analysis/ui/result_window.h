#pragma once
// What the computations do to the graph windows: find the source trace, open the result window
// with its title and kind, put the result into a slot (trace model and plot), set the axes and the
// zoom preset, show the scales strip.
#include "files/trace_model.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vk::analysis::glue {

// The resource file the function dialog and the serial decoding panel are loaded from: the
// shell's (the program folder's vkdoran.uir).
std::filesystem::path analysisResourceFile();

// The active graph window's index, or nullopt when none is active.
std::optional<int> activeWindow();
int windowKind(int w);
std::string windowTitle(int w);
// The slot (0 to 4) of window w whose plot handle is `plot`.
std::optional<int> slotOfPlot(int w, int plot);

// Opens the result window through File command 3 with the title and kind given, making it the
// active window; nullopt when no window could be made (File command 3 said why).
std::optional<int> openResultWindow(const std::string& title, int kind);

// The Y axis of graph 2: named (empty: no name), labels shown, divisions automatic, autoscaled.
void setResultYAxis(int w, const std::string& name);

// The result in slot `slot` of window w: the descriptor (plot handle set here) and the values as
// doubles in the trace model, plotted against the sample index (x empty) or against x, as a thin
// solid line in `colour`. Returns the plot handle.
int putResult(int w, int slot, files::TraceDescriptor descriptor, std::vector<double> values, int colour,
              std::span<const double> x = {});

// Zoom preset of long results (0.05 for 50000 points, 0.02 for 100000) with Display command 56.
void zoomPreset(int w, int pointCount);

// Display command 52 (the scales strip).
void showScales();

// The warning that a source is uncalibrated.
void warnUncalibrated();

// The Yes/No question on different time bases; true when the user goes on.
bool goOnWithDifferentTimebases();

// The trace colour of entry k of the display colours.
int colourEntry(int k);

} // namespace vk::analysis::glue
