#pragma once
// The trace model: one descriptor per trace slot of each graph window (waveInfo), with the samples
// kept beside it in the type in which they were decoded (16-bit raw units for the older families,
// doubles for the current family and text traces). The graph only draws from it; savers, exports
// and computations read it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vk::files {

inline constexpr int kWindowCount = 12;
inline constexpr int kSlotCount = 5;

// What the opener's buffers can hold: a decoder never delivers more.
inline constexpr std::size_t kMaxDoubleSamples = 100000;
inline constexpr std::size_t kMaxInt16Samples = 50000;

// Text fields keep their fixed sizes with room for the terminating zero.
inline constexpr std::size_t kUnitMaxChars = 9;
inline constexpr std::size_t kCommentMaxChars = 63;

// Raw units: 25 per vertical division, 125 is the centre line of the graph.
inline constexpr int kRawPerDivision = 25;
inline constexpr int kCentrePosition = 125;
// The vertical axis of the time-domain graphs, in the samples' raw units: 8 divisions centred on
// 0 (a trace's zero line sits at position - 125).
inline constexpr int kRawAxisMin = -4 * kRawPerDivision;
inline constexpr int kRawAxisMax = 4 * kRawPerDivision;
// secondsPerDivision of a trace plotted against the sample index.
inline constexpr double kSampleIndexAxis = 1000.0;

namespace kind_flag {
inline constexpr std::int32_t Normal = 0;
inline constexpr std::int32_t Uncalibrated = 1;
inline constexpr std::int32_t Current = 2;   // values in amperes
inline constexpr std::int32_t Doubles = 888; // current-family decoder; coupling/bandwidth hold codes
} // namespace kind_flag

struct TraceDescriptor {
    std::int32_t position = 0;     // raw units of the zero line; 125 = centre line
    double offset = 0;             // physical units
    double secondsPerDivision = 0; // 1000.0 = sample-index axis
    double gain = 0;               // physical units per raw unit; 0 = raw values
    std::int32_t kindFlag = 0;     // kind_flag
    double unitsPerDivision = 0;   // gain x 25
    std::int32_t pointCount = 0;
    double secondsPerPoint = 0; // frequency step for FFT results
    std::int32_t multiplier = 0;
    std::int32_t plotHandle = 0; // 0 marks a free slot
    std::int32_t coupling = 0;
    std::int32_t bandwidthLimit = 0;
    std::string unit;         // UTF-8, at most kUnitMaxChars characters
    std::string comment;      // UTF-8, at most kCommentMaxChars characters
    std::int32_t channel = 0; // ordinal of the record taken from a multi-channel file

    bool operator==(const TraceDescriptor&) const = default;
};

using Int16Samples = std::vector<std::int16_t>;
using DoubleSamples = std::vector<double>;
using TraceSamples = std::variant<std::monostate, Int16Samples, DoubleSamples>;

std::size_t sampleCount(const TraceSamples& samples);
// Sample i in raw units whatever its stored type; 0 past the end.
double sampleAt(const TraceSamples& samples, std::size_t i);

struct Trace {
    TraceDescriptor descriptor;
    TraceSamples samples;

    bool inUse() const { return descriptor.plotHandle != 0; }
};

using WindowTraces = std::array<Trace, kSlotCount>;

// waveInfo: 12 windows by 5 trace slots. Indexes outside the table throw std::out_of_range.
class TraceModel {
public:
    Trace& at(int window, int slot);
    const Trace& at(int window, int slot) const;
    WindowTraces& window(int window);
    const WindowTraces& window(int window) const;

    // The first slot whose plotHandle is 0.
    std::optional<int> freeSlot(int window) const;
    // Every slot of the window back to all zeros and empty texts, no samples.
    void clearWindow(int window);
    // The five slots of `from` replace those of `to`; `from` is left cleared.
    void moveWindow(int from, int to);
    // Renumbering after window `closed` of `count` open windows is closed: windows closed+1 ..
    // count-1 move down by one and the element that became free (count-1) is cleared.
    void closeWindow(int closed, int count);
    void clear();

private:
    static std::size_t checkedWindow(int window);
    std::array<WindowTraces, kWindowCount> windows_{};
};

} // namespace vk::files
