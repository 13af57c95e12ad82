#pragma once
// Butterworth IIR filters: low-pass, high-pass, band-pass and band-stop of a given order, designed
// from the analog prototype (poles on the unit circle of the s plane), moved to the cut-off or band
// and made digital by the bilinear transform with prewarped frequencies; run as a cascade of
// second-order sections, once forward from a zero state. A single transfer function of high order
// loses every significant digit in its coefficients; the sections do not.
#include <optional>
#include <span>
#include <vector>

namespace vk::analysis::filters {

// Filter types of the settings; the result window's kind is the type + 1.
namespace type {
inline constexpr int LowPass = 7;
inline constexpr int HighPass = 8;
inline constexpr int BandPass = 9;
inline constexpr int BandStop = 10;
} // namespace type

inline constexpr int kMinOrder = 1;
inline constexpr int kMaxOrder = 10;

// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2] (a first-order section has b2 and
// a2 at 0).
struct Section {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

// True when the type is a band filter (it uses both cut-offs).
constexpr bool isBand(int filterType) {
    return filterType == type::BandPass || filterType == type::BandStop;
}

// Why a design is refused, or nullopt when it can be made: the order outside kMinOrder..kMaxOrder, a
// cut-off the type uses that is not positive or not below half the sampling rate, or a band whose
// low edge is not below its high edge. A type other than the four filters needs nothing.
enum class Refusal { Order, Cutoff, Band };
std::optional<Refusal> designRefusal(int filterType, int order, double lowHz, double highHz,
                                     double sampleRate);

// The sections of the filter (empty for a type other than the four, or a refused design).
std::vector<Section> design(int filterType, int order, double lowHz, double highHz, double sampleRate);

// Filters x in place through the sections in turn, each from a zero state.
void run(std::span<const Section> sections, std::span<double> x);

} // namespace vk::analysis::filters
