// Recorder files of every kind, as the opener decodes them.
#include "files/recorder_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

// The kind is found from the leading bytes together with the full size, and it selects the one
// decoder that then runs over the whole input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    // first() requires a count within the span, hence the min for short inputs.
    const int kind = vk::files::recorderKind(file.first(std::min(size, vk::files::kRecPeekBytes)), size);
    (void)vk::files::recordingDate(file);
    if (kind == vk::files::recorder_kind::Frames)
        (void)vk::files::dvKT2xxx_TransformRecData(file, 0);
    else
        (void)vk::files::dvDRL9676_TransformRecData(file, kind);
    return 0;
}
