#pragma once
// The horizontal scroll bar of a graph window and the zoom ladder: which X range the graph shows
// for a scroll bar position, and the scroll bar's view for a zoom factor.
#include <array>
#include <optional>

namespace vk::shell::layout {

// Window kinds that change the X axis.
inline constexpr int kKindXY = 1;
inline constexpr int kKindPersistence = 18;
inline constexpr int kKindFftLinear = 20;
inline constexpr int kKindFftDb = 21;

struct ScrollState {
    int position = 0; // P
    int pageSize = 0; // S, the view size
    int maximum = 0;  // M
};

struct XRange {
    double min = 0;
    double max = 0;
    bool operator==(const XRange&) const = default;
};

// The X range for the scroll bar (ScrollBarCallback). Kinds below 20: [P+O, P+S+O], or [M-S+O, M+O]
// when M < P+S, with O = -125 for an XY window and 0 otherwise. FFT kinds 20 and 21, with F the
// frequency step of slot 0: [F*P, F*(P+S)], or [F*(M-S), F*M] when M < P+S; on a logarithmic axis
// the range starts at bin 1 at the least. nullopt for any other kind.
std::optional<XRange> scrollRange(int kind, const ScrollState& bar, bool logX, double frequencyStep);

// The zoom ladder (13 rungs, 0.4 and not 0.5).
inline constexpr std::array<double, 13> kZoomLadder{0.01, 0.02, 0.05, 0.1, 0.2, 0.4, 1,
                                                    2,    5,    10,   20,  50,  100};

// Display commands 55 (in) and 56 (out): nullopt when nothing happens (a persistence window, in at
// 100 or more, out at 0.01 or less, out of an XY or FFT window at 1 or less); else the new factor:
// the next rung, or the same factor when it is not exactly on a rung (the scroll bar is recomputed
// either way).
std::optional<double> zoomStep(int kind, double zoom, bool zoomIn);

// N, the window's full width in scroll units: 250 for XY and persistence windows, the point count of
// the first occupied slot for FFT windows, 1000 otherwise.
int fullWidthUnits(int kind, int fftPointCount);

// The scroll bar after a zoom: view size N / zoom and position from the X axis minimum (plus 125
// for XY, divided by the frequency step for FFT), both truncated.
struct ZoomedScroll {
    int position = 0;
    int pageSize = 0;
    bool operator==(const ZoomedScroll&) const = default;
};
ZoomedScroll zoomedScroll(int kind, double zoom, double axisMin, int fftPointCount, double frequencyStep);

} // namespace vk::shell::layout
