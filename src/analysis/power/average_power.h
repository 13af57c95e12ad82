#pragma once
// Average power of a voltage and a current trace: the products v x i, averaged over the K samples
// before each sample by a running sum (one pass, whatever K).
#include "files/trace_model.h"

#include <optional>
#include <span>
#include <vector>

namespace vk::analysis::power {

// K = trunc(T / dt), counted with a tolerance for binary rounding; nullopt unless 1 <= K <= n - 1
// (and dt is positive).
std::optional<std::size_t> averagingCount(double seconds, double dt, std::size_t n);

// P[j] = 0 for j < K, else the mean of v[m] i[m] for m = j-K .. j-1. The length is the shorter one.
std::vector<double> averagePower(std::span<const double> v, std::span<const double> i, std::size_t k);

// The result's descriptor: offset 0, the voltage trace's time base and point count, unit "W", gain 1
// when both sources have a gain (else 0).
files::TraceDescriptor powerDescriptor(const files::TraceDescriptor& voltage,
                                       const files::TraceDescriptor& current);

} // namespace vk::analysis::power
