#pragma once
// Which decoder reads a trace file, from its first 250 bytes and its size.
#include <cstddef>
#include <cstdint>
#include <span>

namespace vk::files {

inline constexpr std::size_t kTraceHeaderBytes = 250;

enum class TraceDecoder { TextTrace, KT7833, CurrentFamily, KT6333, KT5833 };

// Kinds of a current-family file: they choose the decoder and the zoom the opener presets.
namespace current_kind {
inline constexpr int LongRecord = 1;
inline constexpr int ShortRecord = 2;
inline constexpr int MultiChannel = 3;
} // namespace current_kind

struct DecoderChoice {
    TraceDecoder decoder;
    int kind = 0; // current_kind for the current family, 0 otherwise
    bool operator==(const DecoderChoice&) const = default;
};

// First match wins: "Trigger" at the start (text trace); "KT7833" at the start; a current-family
// size (10034, 200034, 100034, 10036) or marker ("#62000", "#5100", ".trc" anywhere in the header,
// without regard to case); "KT6" in the first 20 bytes; otherwise KT5833. Only the first 250
// bytes of `header` are searched.
DecoderChoice chooseDecoder(std::span<const std::uint8_t> header, std::uintmax_t fileSize);

// The zoom factor the opener presets for a current-family kind (0 for any other value).
double zoomPreset(int currentKind);

} // namespace vk::files
