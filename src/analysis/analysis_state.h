#pragma once
// The function dialog's record `Fonct` (AnalysisSettings): the choices of its five pages, kept
// from one opening to the next and set back to their start values at every start.
#include <array>

namespace vk::analysis {

// Pages of the dialog, in tab order.
namespace page {
inline constexpr int Fft = 0;
inline constexpr int Arithmetic = 1;
inline constexpr int Filter = 2;
inline constexpr int Serial = 3;
inline constexpr int Power = 4;
inline constexpr int Count = 5;
} // namespace page

struct AnalysisSettings {
    std::array<int, page::Count> pages{}; // panel handles of the open dialog's pages
    int activePage = page::Fft;
    int fftWindow = 0; // 0 none, 1 triangular, 2 Hamming, 3 Hanning, 4 Blackman
    int fftLogX = 0;   // 1 logarithmic frequency axis
    int fftDb = 1;     // 1 decibels (window kind 21), 0 linear magnitude (20)
    int operation = 1; // 1 +, 2 -, 3 x, 4 /, 5 derivative, 6 integral
    int traceA = 0;
    int traceB = 0;
    int filterType = 7; // 7 low-pass, 8 high-pass, 9 band-pass, 10 band-stop
    int filterOrder = 5;
    double lowCutoff = 1.0;  // kHz
    double highCutoff = 2.0; // kHz
    int baudRate = 115200;
    int dataBits = 8;
    int parity = 1;   // 2: a parity bit follows the data bits
    int stopBits = 0; // 0 one, any other value two
    int voltageTrace = 0;
    int currentTrace = 1;
    double averagingTime = 1.0; // seconds

    bool operator==(const AnalysisSettings&) const = default;
};

struct AnalysisState {
    AnalysisSettings Fonct;
    int serialPanel = 0; // the serial decoding result panel, while shown
};

AnalysisState& analysisState();
// Every field back to its start value.
void resetAnalysisState();

} // namespace vk::analysis
