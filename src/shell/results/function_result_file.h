#pragma once
#include "platform/message_numbers.h"
// The function result file (.sfc) that Save writes for a computed window:
//   line 1  the window title
//   line 2  "%i %i %i": window kind, trace slot, X-axis mapping (0 linear, 1 logarithmic)
//   line 3  the slot's trace descriptor, "%i %f %f %f %i %f %i %f %i %i %i %s"
//   4 to 6  the three inserted texts, "%i %f %f %s": plot handle, x, y, text
//   line 7  "*#*#*"
//   then    the values, point count x 8 bytes, little-endian IEEE 754 doubles.
// Lines end with one line feed. Reals are written exactly (see exact_real.h).
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vk::shell {

inline constexpr int kResultSlots = 5;

// The descriptor fields that the file keeps, and the values as displayed. The point count
// written is the number of values.
struct ResultTrace {
    int position = 125;
    double offset = 0.0;
    double secondsPerDivision = 0.0;
    double gain = 0.0;
    int kindFlag = 0;
    double unitsPerDivision = 0.0;
    double secondsPerPoint = 0.0;
    int multiplier = 0;
    int coupling = 0;
    int bandwidthLimit = 0;
    std::string unit;
    std::span<const double> values;
};

struct ResultInsertedText {
    int plotHandle = 0;
    double x = 0.0;
    double y = 0.0;
    std::string text;
};

struct FunctionResultWindow {
    std::string title;
    int kind = 0;
    int xAxisMapping = 0;                                            // 0 linear, 1 logarithmic
    std::array<std::optional<ResultTrace>, kResultSlots> traceSlots; // empty slot: nullopt
    std::array<ResultInsertedText, 3> insertedTexts;
};

// Turns the program's UTF-8 texts into the file's single-byte text (Windows-1252).
using TextEncoder = std::function<std::string(std::string_view)>;

// The first slot that holds a trace, or nullopt.
std::optional<int> firstTraceSlot(const FunctionResultWindow& window);

// The whole file; nullopt when the window holds no trace.
std::optional<std::vector<std::uint8_t>> encodeFunctionResult(const FunctionResultWindow& window,
                                                              const TextEncoder& toFileText);

enum class SaveOutcome {
    Written,
    NoTrace,    // nothing written; show message msg::NoWaveformInGraph
    WriteFailed // the old file, if any, is untouched
};

// Writes the file beside the target and renames it over the target.
SaveOutcome saveFunctionResult(const std::filesystem::path& target, const FunctionResultWindow& window,
                               const TextEncoder& toFileText);

} // namespace vk::shell
