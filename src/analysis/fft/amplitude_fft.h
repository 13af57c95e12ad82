#pragma once
// Amplitude spectrum of one trace: the FFT size chosen from the point count (stretching the
// 1000-, 1004-, 2000-, 8000- and 16000-point records to the next power of two, cutting the longer
// ones), a weighting window, magnitudes scaled to the signal's amplitude (the DC bin to its
// level), optionally in decibels below the highest bin, and the frequency axis in kHz.
#include "files/trace_model.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vk::analysis::fft {

// Weighting windows, by the window index of the settings.
namespace window {
inline constexpr int None = 0;
inline constexpr int Triangular = 1;
inline constexpr int Hamming = 2;
inline constexpr int Hanning = 3;
inline constexpr int Blackman = 4;
inline constexpr int Count = 5;
} // namespace window

// Shown in place of 20 log10(0): a bin with no energy, or every bin when the spectrum is all zero.
inline constexpr double kDbFloor = -300.0;

struct FftLength {
    int pointCount = 0;   // the record's length
    int size = 0;         // N, a power of two
    int stretchEvery = 0; // a mean is inserted before every multiple of this index; 0: cut to N
};

// The FFT size for a record of `pointCount` points; nullopt for a length that has none.
std::optional<FftLength> fftLength(int pointCount);

// The N samples the FFT takes from the record (x holds at least pointCount values).
std::vector<double> fftInput(std::span<const double> x, const FftLength& length);

// Weight of sample i of n for a window index (an unknown index weighs 1).
double windowWeight(int windowIndex, std::size_t i, std::size_t n);

// The first N/2 magnitudes of the N samples: weighted by the window, |X[k]| x 2 / N, the DC bin
// halved; in decibels, 20 log10(m / max) (kDbFloor where that is not finite).
std::vector<double> halfSpectrum(std::span<const double> samples, int windowIndex, bool decibels);

struct SpectrumSettings {
    int windowIndex = window::None;
    bool logX = false;    // logarithmic frequency axis: the plot starts at bin 1
    bool decibels = true; // Y in dB below the highest bin
};

struct Spectrum {
    FftLength length;
    int firstBin = 0;                  // 1 on a logarithmic axis, else 0
    std::vector<double> frequency;     // X of the N/2 - 1 plotted points (kHz, or bins)
    std::vector<double> magnitude;     // Y of the plotted points
    double frequencyStep = 0;          // kHz between bins (1 on the sample-index axis)
    files::TraceDescriptor descriptor; // the result's descriptor (plot handle left 0)
};

// The spectrum of a record given in physical values. nullopt when the point count has no FFT size
// or the record has no usable time step.
std::optional<Spectrum> computeSpectrum(const files::TraceDescriptor& source, std::span<const double> values,
                                        const SpectrumSettings& settings);

} // namespace vk::analysis::fft
