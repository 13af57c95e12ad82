#pragma once
// How Save treats a graph window, by its kind.
namespace vk::shell {

enum class SaveRoute {
    FunctionResult, // computed windows: a .sfc file
    TraceSelection, // traces, persistence and recorder windows: the trace-selection dialog
    InvalidGraph    // XY view and unused kinds: message 5
};

// Kinds 2 to 12 (arithmetic, derivative, integral, filters, average power), 20 and 21 (FFT).
constexpr bool isComputedWindowKind(int kind) {
    return (kind >= 2 && kind <= 12) || kind == 20 || kind == 21;
}

constexpr SaveRoute saveRouteForKind(int kind) {
    if (isComputedWindowKind(kind)) return SaveRoute::FunctionResult;
    if (kind == 0 || kind == 18 || kind == 19) return SaveRoute::TraceSelection;
    return SaveRoute::InvalidGraph;
}

} // namespace vk::shell
