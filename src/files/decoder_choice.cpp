#include "files/decoder_choice.h"

#include <algorithm>
#include <string_view>

namespace vk::files {

namespace {
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool containsIgnoringCase(std::string_view text, std::string_view needle) {
    auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                          [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
    return it != text.end();
}
} // namespace

DecoderChoice chooseDecoder(std::span<const std::uint8_t> header, std::uintmax_t fileSize) {
    const auto text = asText(header.first(std::min(header.size(), kTraceHeaderBytes)));
    if (startsWith(text, "Trigger")) return {TraceDecoder::TextTrace};
    if (startsWith(text, "KT7833")) return {TraceDecoder::KT7833};

    const bool multi = containsIgnoringCase(text, ".trc");
    const bool longMarker = containsIgnoringCase(text, "#62000");
    const bool currentSize =
        fileSize == 10034 || fileSize == 200034 || fileSize == 100034 || fileSize == 10036;
    if (currentSize || multi || longMarker || containsIgnoringCase(text, "#5100")) {
        if (multi) return {TraceDecoder::CurrentFamily, current_kind::MultiChannel};
        if (fileSize == 200034 || fileSize == 100034 || longMarker)
            return {TraceDecoder::CurrentFamily, current_kind::LongRecord};
        return {TraceDecoder::CurrentFamily, current_kind::ShortRecord};
    }
    if (text.substr(0, 20).find("KT6") != std::string_view::npos) return {TraceDecoder::KT6333};
    return {TraceDecoder::KT5833};
}

double zoomPreset(int currentKind) {
    switch (currentKind) {
    case current_kind::MultiChannel:
        return 0.02;
    case current_kind::ShortRecord:
        return 1.0;
    case current_kind::LongRecord:
        return 0.05;
    default:
        return 0.0;
    }
}

} // namespace vk::files
