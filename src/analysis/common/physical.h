#pragma once
// Sample values of a trace as the computations use them. Samples are kept in raw units (25 to a
// vertical division, raw position 125 on the centre line); a time-domain trace is turned into
// physical units in one of two ways:
//  - centred: (raw - (position - 125)) x gain, or raw - (position - 125) when the gain is 0 (the
//    spectra, derivative, integral, filters and average power);
//  - offset:  raw x gain - offset, with a gain of 0 read as 1 (arithmetic between traces).
// Results of computations already hold physical values and are used as they are.
#include "files/trace_model.h"

#include <cstddef>
#include <vector>

namespace vk::analysis {

double centredValue(const files::TraceDescriptor& d, double raw);
double offsetValue(const files::TraceDescriptor& d, double raw);

// The first min(pointCount, stored samples, 100000) samples of the trace, as doubles, each at its
// own index.
std::vector<double> storedSamples(const files::Trace& trace);

std::vector<double> centredValues(const files::Trace& trace);
std::vector<double> offsetValues(const files::Trace& trace);

// The descriptor of a trace computed from `source`: its time base, point count and unit, offset 0
// on the centre line, physical values (gain 1, or 0 when the source has no gain), uncalibrated
// when the source is. The plot handle is left 0.
files::TraceDescriptor resultDescriptor(const files::TraceDescriptor& source);

} // namespace vk::analysis
