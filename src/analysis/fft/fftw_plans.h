#pragma once
// Real-to-complex transforms on FFTW, one plan per size, made on first use and kept for the run.
#include <complex>
#include <span>
#include <vector>

namespace vk::analysis::fft {

// The first n/2 bins' magnitudes |X[k]| of the real samples (n = samples.size(), n >= 2).
std::vector<double> binMagnitudes(std::span<const double> samples);

} // namespace vk::analysis::fft
