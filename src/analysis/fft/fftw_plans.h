#pragma once
// Real-to-complex transforms on FFTW, one plan per size, made on first use and kept for the run.
#include <span>
#include <vector>

namespace vk::analysis::fft {

// The first n/2 bins' magnitudes |X[k]| x scale of the real samples, each first multiplied by its
// weight (n = samples.size(); weights empty, or n of them).
std::vector<double> binMagnitudes(std::span<const double> samples, std::span<const double> weights,
                                  double scale);

} // namespace vk::analysis::fft
