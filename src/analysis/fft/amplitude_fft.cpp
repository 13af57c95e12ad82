/*
 * Turns a trace into an amplitude spectrum. computeSpectrum looks the point count up in the length
 * table, lets fftInput stretch or cut the values to N samples, passes these to halfSpectrum for
 * weighting, transform and scaling, then copies the plotted bins beside their frequencies. The
 * weight tables stay cached between calls, behind their own mutex.
 */
#include "analysis/fft/amplitude_fft.h"

#include "analysis/common/physical.h"
#include "analysis/fft/fftw_plans.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

namespace vk::analysis::fft {

namespace {

// Stretching by 41 adds a mean at index 41, 82 and so on: 1000 points gain 24 and reach exactly
// 1024. 8000 points would gain 195 and make 8195, so fftInput stops at 8192 and the last values
// drop out.
constexpr FftLength kLengths[] = {
    {1000, 1024, 41},  {1004, 1024, 50},  {2000, 2048, 41},   {2500, 2048, 0},  {4096, 4096, 0},
    {5000, 4096, 0},   {8000, 8192, 41},  {8192, 8192, 0},    {10000, 8192, 0}, {16000, 16384, 41},
    {16384, 16384, 0}, {50000, 32768, 0}, {100000, 65536, 0},
};

constexpr double kHzPerKHz = 1000.0;

// The weights of a window for n samples, computed once per window and size.
const std::vector<double>& windowTable(int windowIndex, std::size_t n) {
    static std::mutex lock;
    static std::map<std::pair<int, std::size_t>, std::vector<double>> tables;
    std::lock_guard hold(lock);
    // A map never moves its nodes and a filled table is not resized again, so the returned
    // reference stays valid after the lock is released.
    auto& t = tables[{windowIndex, n}];
    if (t.size() != n) {
        t.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            t[i] = windowWeight(windowIndex, i, n);
    }
    return t;
}

} // namespace

std::optional<FftLength> fftLength(int pointCount) {
    for (const FftLength& l : kLengths)
        if (l.pointCount == pointCount) return l;
    return std::nullopt;
}

std::vector<double> fftInput(std::span<const double> x, const FftLength& length) {
    const auto size = static_cast<std::size_t>(length.size);
    const std::size_t n = std::min(x.size(), static_cast<std::size_t>(length.pointCount));
    std::vector<double> out;
    out.reserve(size);
    if (length.stretchEvery == 0) {
        out.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(std::min(n, size)));
    } else if (n > 0) {
        const auto every = static_cast<std::size_t>(length.stretchEvery);
        out.push_back(x[0]);
        for (std::size_t i = 1; i < n && out.size() < size; ++i) {
            if (i % every == 0) out.push_back((x[i] + x[i - 1]) / 2);
            if (out.size() < size) out.push_back(x[i]);
        }
    }
    out.resize(size, 0.0);
    return out;
}

double windowWeight(int windowIndex, std::size_t i, std::size_t n) {
    using std::numbers::pi;
    // Divided by n, not n - 1, so the window is periodic: Hanning gives 0 at i = 0 and its peak of
    // 1 at i = n / 2.
    const double a = 2 * pi * static_cast<double>(i) / static_cast<double>(n);
    switch (windowIndex) {
    case window::Triangular:
        return 1 - std::abs(2 * static_cast<double>(i) - static_cast<double>(n)) / static_cast<double>(n);
    case window::Hamming:
        return 0.54 - 0.46 * std::cos(a);
    case window::Hanning:
        return 0.5 - 0.5 * std::cos(a);
    case window::Blackman:
        return 0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2 * a);
    default:
        return 1.0;
    }
}

std::vector<double> halfSpectrum(std::span<const double> samples, int windowIndex, bool decibels) {
    const std::size_t n = samples.size();
    const std::vector<double> none;
    // Both branches are lvalues, so the table is bound without a copy; empty weights make
    // binMagnitudes take the samples as they are.
    const std::vector<double>& weights = windowIndex == window::None ? none : windowTable(windowIndex, n);
    // A sine of amplitude A that falls on bin k puts A n / 2 there and as much in its mirror bin,
    // hence the factor 2 / n. Bin 0 has no mirror and would come out doubled.
    std::vector<double> m = binMagnitudes(samples, weights, 2.0 / static_cast<double>(n));
    if (m.empty()) return m;
    m[0] /= 2;
    if (decibels) {
        const double top = *std::max_element(m.begin(), m.end());
        for (double& v : m) {
            const double db = top > 0 && v > 0 ? 20 * std::log10(v / top) : kDbFloor;
            v = std::isfinite(db) ? std::max(db, kDbFloor) : kDbFloor;
        }
    }
    return m;
}

std::optional<Spectrum> computeSpectrum(const files::TraceDescriptor& source, std::span<const double> values,
                                        const SpectrumSettings& settings) {
    const auto length = fftLength(source.pointCount);
    if (!length || values.size() < static_cast<std::size_t>(length->pointCount)) return std::nullopt;
    const bool binAxis = source.secondsPerDivision == files::kSampleIndexAxis;
    const double dt = source.secondsPerPoint;
    if (!binAxis && !(dt > 0 && std::isfinite(dt))) return std::nullopt;

    const int n = length->size;
    const std::vector<double> m =
        halfSpectrum(fftInput(values, *length), settings.windowIndex, settings.decibels);

    Spectrum s;
    s.length = *length;
    s.firstBin = settings.logX ? 1 : 0;
    // A stretched record holds size / pointCount times as many samples per second.
    const double stretch =
        length->stretchEvery ? static_cast<double>(n) / static_cast<double>(length->pointCount) : 1.0;
    // For 1000 points at 1 ms: 1.024 / (0.001 x 1024) / 1000 = 0.001 kHz, the 1 Hz that one second
    // of record gives.
    s.frequencyStep = binAxis ? 1.0 : stretch / (dt * n) / kHzPerKHz;
    // One short of N / 2, so that a plot from bin 1 still ends inside m: for N = 1024, bins 0 to
    // 510 or 1 to 511.
    const int count = n / 2 - 1;
    s.frequency.resize(static_cast<std::size_t>(count));
    s.magnitude.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const int bin = s.firstBin + k;
        s.frequency[static_cast<std::size_t>(k)] = bin * s.frequencyStep;
        s.magnitude[static_cast<std::size_t>(k)] = m[static_cast<std::size_t>(bin)];
    }

    s.descriptor = resultDescriptor(source);
    s.descriptor.pointCount = count;
    s.descriptor.secondsPerPoint = binAxis ? source.secondsPerPoint : s.frequencyStep;
    return s;
}

} // namespace vk::analysis::fft
