#include "shell/layout/scroll_zoom.h"

#include <algorithm>

namespace vk::shell::layout {

namespace {
bool isFft(int kind) {
    return kind == kKindFftLinear || kind == kKindFftDb;
}

// Truncation toward zero, held inside the int range.
int truncated(double v) {
    if (!(v == v)) return 0;
    constexpr double lo = -2147483648.0;
    constexpr double hi = 2147483647.0;
    return static_cast<int>(std::clamp(v, lo, hi));
}
} // namespace

std::optional<XRange> scrollRange(int kind, const ScrollState& bar, bool logX, double frequencyStep) {
    const double M = bar.maximum;
    const double S = bar.pageSize;
    if (kind < kKindFftLinear) {
        const double P = bar.position;
        const double offset = kind == kKindXY ? -125.0 : 0.0;
        if (M < P + S) return XRange{M - S + offset, M + offset};
        return XRange{P + offset, P + S + offset};
    }
    if (!isFft(kind)) return std::nullopt;
    double P = bar.position;
    if (logX && P == 0) P = 1;
    double first = (M < P + S) ? M - S : P;
    const double last = (M < P + S) ? M : P + S;
    // A logarithmic axis cannot start at 0 or below: the first bin is the lowest start.
    if (logX) first = std::max(first, 1.0);
    return XRange{frequencyStep * first, frequencyStep * last};
}

std::optional<double> zoomStep(int kind, double zoom, bool zoomIn) {
    if (kind == kKindPersistence) return std::nullopt;
    if (zoomIn && zoom >= kZoomLadder.back()) return std::nullopt;
    if (!zoomIn && zoom <= kZoomLadder.front()) return std::nullopt;
    if (!zoomIn && (kind == kKindXY || isFft(kind)) && zoom <= 1.0) return std::nullopt;
    for (std::size_t i = 0; i < kZoomLadder.size(); ++i) {
        if (kZoomLadder[i] == zoom) return zoomIn ? kZoomLadder[i + 1] : kZoomLadder[i - 1];
    }
    return zoom;
}

int fullWidthUnits(int kind, int fftPointCount) {
    if (kind == kKindXY || kind == kKindPersistence) return 250;
    if (isFft(kind)) return fftPointCount;
    return 1000;
}

ZoomedScroll zoomedScroll(int kind, double zoom, double axisMin, int fftPointCount, double frequencyStep) {
    double position = axisMin;
    if (kind == kKindXY) position += 125.0;
    if (isFft(kind) && frequencyStep != 0) position /= frequencyStep;
    const double view = zoom != 0 ? fullWidthUnits(kind, fftPointCount) / zoom : 0.0;
    return ZoomedScroll{truncated(position), truncated(view)};
}

} // namespace vk::shell::layout
