// The analysis computations at their largest sizes: the spectrum of 65536 points (window, FFT,
// magnitudes, dB), a Butterworth low-pass of order 5 over 100000 points, and the average power of
// 100000 points over K = 10000. bench/analysis_vs_python.py runs these beside the Python
// references (numpy.fft, scipy.signal.lfilter) and prints the ratios.
#include "analysis/fft/amplitude_fft.h"
#include "analysis/filters/butterworth.h"
#include "analysis/power/average_power.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

using namespace vk::analysis;

namespace {

std::vector<double> signal(std::size_t n) {
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = std::sin(0.001 * static_cast<double>(i)) + 0.25 * std::sin(0.37 * static_cast<double>(i));
    return x;
}

void BM_Spectrum65536(benchmark::State& state) {
    const auto x = signal(65536);
    fft::halfSpectrum(x, fft::window::Hanning, true); // the plan is made once per size
    for (auto _ : state)
        benchmark::DoNotOptimize(fft::halfSpectrum(x, fft::window::Hanning, true));
}
BENCHMARK(BM_Spectrum65536)->Unit(benchmark::kMicrosecond);

void BM_ButterworthOrder5(benchmark::State& state) {
    const auto x = signal(100000);
    const auto sections = filters::design(filters::type::LowPass, 5, 1000, 0, 1e6);
    for (auto _ : state) {
        std::vector<double> y = x;
        filters::run(sections, y);
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_ButterworthOrder5)->Unit(benchmark::kMicrosecond);

void BM_AveragePower(benchmark::State& state) {
    const auto v = signal(100000);
    const auto i = signal(100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(power::averagePower(v, i, 10000));
}
BENCHMARK(BM_AveragePower)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
