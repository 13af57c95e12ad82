#pragma once
// What opening a trace does to its graph window: the backing copy of the file, the plot, the
// position marker beside the graph, and the cursor nudge that refreshes the read-outs.
#include "files/trace_model.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace vk::files {

// Copies the first maxBytes bytes of the opened file (all of a shorter one) to the backing file of
// (window, slot) through a temporary beside it; nothing when the file already is that backing
// file. False when the copy failed.
bool writeBackingFile(const std::filesystem::path& opened, int window, int slot, std::size_t maxBytes);
// The same with the bytes already read from the opened file (as its decoder read them).
bool writeBackingFile(const std::filesystem::path& opened, int window, int slot,
                      std::span<const std::uint8_t> bytes);

// Plots the first pointCount samples against their index on graph 2 of the panel: thin solid
// line, no point markers, in `colour`. The plot handle, or 0 when the panel has no graph.
int plotTrace(int panel, const Trace& trace, int colour);

// Places the position marker of `slot` (control slot + 3) for the trace's position on a graph of
// the panel's height; a position out of reach is reset to 125 and gets no marker.
void placePositionMarker(int panel, int slot, TraceDescriptor& descriptor, int colour);

// Moves cursor 1 by +1 on the X axis and raises a commit on the graph, so that the read-outs
// follow the new trace.
void nudgeCursor(int panel);

} // namespace vk::files
