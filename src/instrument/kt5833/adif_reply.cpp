#include "instrument/kt5833/adif_reply.h"

#include "instrument/driver/block_header.h"
#include "platform/text/scan.h"

#include <string>

namespace vk::instrument::kt5833 {

std::optional<AdifHeader> parseAdifHeader(std::string_view reply, std::string_view name) {
    const std::string head = "(ADIF=" + std::string(name) + " ( STD(VERSION 1992.0) DIM=X( TYPE IMPL SCALE ";
    const auto start = reply.find("(ADIF=");
    if (start == std::string_view::npos) return std::nullopt;
    text::TextScanner s(reply, start);
    AdifHeader h;
    if (!s.literal(head)) return std::nullopt;
    const auto spp = s.readDouble();
    if (!spp || !s.literal(" SIZE")) return std::nullopt;
    const auto n = s.readInt();
    if (!n || *n < 1 || *n > 1'000'000 || !s.literal(") DIM=Y( TYPE EXPL SCALE ")) return std::nullopt;
    if (s.literal(">")) h.uncalibrated = true;
    const auto vpu = s.readDouble();
    if (!vpu || !s.literal(" OFFSET")) return std::nullopt;
    const auto position = s.readInt();
    if (!position || *position < -1'000'000 || *position > 1'000'000 ||
        !s.literal(" SIZE 255) DATA( CURVE( VAL"))
        return std::nullopt;
    const auto block = parseBlockHeader(s.rest());
    if (!block) return std::nullopt;
    h.secondsPerPoint = *spp;
    h.pointCount = static_cast<long>(*n);
    h.voltsPerUnit = *vpu;
    h.position = static_cast<long>(*position);
    h.dataStart = start + s.position() + block->headerBytes();
    return h;
}

std::optional<std::size_t> remainingReplyBytes(std::string_view first) {
    const auto hash = first.find('#');
    if (hash == std::string_view::npos) return std::nullopt;
    const auto block = parseBlockHeader(first.substr(hash));
    if (!block) return std::nullopt;
    const std::size_t total = hash + block->headerBytes() + block->length + kClosingBytes;
    return total > first.size() ? total - first.size() : 0;
}

} // namespace vk::instrument::kt5833
