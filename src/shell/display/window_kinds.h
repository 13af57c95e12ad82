#pragma once
// The window kinds (WindowKind) that the display code tells apart.
#include "shell/layout/scroll_zoom.h"

namespace vk::shell::display::window_kind {

inline constexpr int Traces = 0;
inline constexpr int XY = layout::kKindXY;
inline constexpr int Product = 4;
inline constexpr int Quotient = 5;
inline constexpr int AveragePower = 12;
inline constexpr int Persistence = layout::kKindPersistence;
inline constexpr int Recorder = 19;
inline constexpr int FftLinear = layout::kKindFftLinear;
inline constexpr int FftDb = layout::kKindFftDb;

constexpr bool isFft(int kind) {
    return kind == FftLinear || kind == FftDb;
}
// Results of the computations other than FFT (arithmetic, derivative, integral, filters, power).
constexpr bool isComputedResult(int kind) {
    return kind >= 2 && kind <= 17;
}

} // namespace vk::shell::display::window_kind
