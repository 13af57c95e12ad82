#pragma once
// The KT5833 family's shared state: the reply buffer of trace transfers (`traceBuffer`) and the
// flag of an uncalibrated trace (`uncal`) that the import dialog's scale text reads.
#include <cstddef>
#include <string>

namespace vk::instrument::kt5833 {

inline constexpr std::size_t kTraceBufferBytes = 16504;
inline constexpr std::size_t kTraceReplyMax = 16500;

struct KT5833State {
    std::string traceBuffer; // the last trace reply, as received
    bool uncal = false;
};

KT5833State& kt5833State();
void resetKT5833State();

} // namespace vk::instrument::kt5833
