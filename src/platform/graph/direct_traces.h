#pragma once
// Thin solid traces set straight into a 32-bit image, by one thread or several.
//
// With several threads the plot area is cut into column strips, one per thread. Each thread draws
// every trace in drawing order, from the points that can reach its strip, clipped to its strip.
// The pixel columns a trace's points fall into do not depend on where the drawing starts (see
// trace_pixels.h), so the pixels of a strip are the pixels the whole drawing lights there, and a
// pixel belongs to one strip only: the image is the same whatever the number of threads.
#include "platform/graph/axis_scale.h"
#include "platform/graph/graph_types.h"

#include <QImage>
#include <cstddef>
#include <span>

namespace vk::graph {

// Fewer points than this in all are drawn by one thread: starting the others would cost more.
inline constexpr std::size_t kThreadedTracePoints = 100000;
// The most threads that draw traces together.
inline constexpr int kMaxTraceThreads = 4;

// Whether plot is a waveform or XY trace drawn as a thin solid line, which the renderer sets
// straight into the image when the painter allows it (a trace in no colour sets nothing).
bool isDirectThinTrace(const Plot& plot);

// How many threads draw these traces: `wanted` when it is positive, otherwise the processor's
// count up to kMaxTraceThreads; 1 when they hold fewer than kThreadedTracePoints points.
int traceThreadCount(std::span<const Plot* const> traces, int wanted);

// Draws the traces (each one isDirectThinTrace) in order into image, inside the viewport's area
// and the image, decimated or every point, with `threads` threads (the caller's own included).
void drawDirectThinTraces(std::span<const Plot* const> traces, const Viewport& vp, bool decimate,
                          QImage& image, int threads);

} // namespace vk::graph
