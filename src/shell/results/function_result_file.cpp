#include "shell/results/function_result_file.h"

#include "platform/bytes/byte_reader.h"
#include "platform/paths/atomic_file.h"
#include "shell/results/exact_real.h"

#include <fmt/format.h>

namespace vk::shell {

namespace {

void line(vk::bytes::ByteWriter& out, const std::string& text) {
    out.bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    out.u8('\n');
}

} // namespace

std::optional<int> firstTraceSlot(const FunctionResultWindow& window) {
    for (int t = 0; t < kResultSlots; ++t)
        if (window.traceSlots[static_cast<std::size_t>(t)]) return t;
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> encodeFunctionResult(const FunctionResultWindow& window,
                                                              const TextEncoder& toFileText) {
    const auto slot = firstTraceSlot(window);
    if (!slot) return std::nullopt;
    const ResultTrace& trace = *window.traceSlots[static_cast<std::size_t>(*slot)];

    vk::bytes::ByteWriter out;
    line(out, toFileText(window.title));
    line(out, fmt::format("{} {} {}", window.kind, *slot, window.xAxisMapping));
    line(out, fmt::format("{} {} {} {} {} {} {} {} {} {} {} {}", trace.position, exactFixed(trace.offset),
                          exactFixed(trace.secondsPerDivision), exactFixed(trace.gain), trace.kindFlag,
                          exactFixed(trace.unitsPerDivision), trace.values.size(),
                          exactFixed(trace.secondsPerPoint), trace.multiplier, trace.coupling,
                          trace.bandwidthLimit, toFileText(trace.unit)));
    for (const auto& t : window.insertedTexts)
        line(out,
             fmt::format("{} {} {} {}", t.plotHandle, exactFixed(t.x), exactFixed(t.y), toFileText(t.text)));
    line(out, "*#*#*");
    for (double v : trace.values)
        out.f64(v, vk::bytes::Order::Little);
    return out.take();
}

SaveOutcome saveFunctionResult(const std::filesystem::path& target, const FunctionResultWindow& window,
                               const TextEncoder& toFileText) {
    const auto bytes = encodeFunctionResult(window, toFileText);
    if (!bytes) return SaveOutcome::NoTrace;
    return vk::paths::writeFileAtomically(target, *bytes) ? SaveOutcome::Written : SaveOutcome::WriteFailed;
}

} // namespace vk::shell
