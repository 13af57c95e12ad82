#pragma once
// The text tables a window's traces are exported to (.txt with tabs, .csv with semicolons): a
// header line, then one line per sample with its time and value in physical units.
#include "files/trace_model.h"

#include <string>

namespace vk::files {

// One trace of a window of `windowKind`: "t (s)" (or ten blanks for a sample-index axis), the
// separator and the unit (" (uncal)" added for an uncalibrated trace), then "time<sep>value" lines.
std::string traceTextTable(const Trace& trace, int windowKind, char separator);

// All traces of a recorder window: the time and every present slot's value per line; the times
// and the number of lines come from the first present slot. Empty when no slot holds a trace.
std::string recorderTextTable(const WindowTraces& traces, char separator);

// Whether the slot of a recorder window holds a trace (it has a time base).
bool recorderSlotPresent(const Trace& trace);

} // namespace vk::files
