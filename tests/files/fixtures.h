#pragma once
// Trace files of the current family, built byte by byte for the tests.
#include "platform/bytes/byte_reader.h"

#include <cstdint>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace vk::files::test {

using Bytes = std::vector<std::uint8_t>;

struct Header {
    std::uint8_t flags = 0;     // ScpiTraceFile byte 0
    std::uint8_t timeBase = 18; // 1 ms per division
    float factor = 1.0f;
    double offset = 0;      // position units
    std::uint8_t range = 8; // 1 V per division
    std::int16_t coupling = 1;
    std::int16_t bandwidth = 0;
    std::string unit = "V";
};

// ScpiTraceFile: big-endian, 34-byte header, 32-bit words.
inline Bytes scpiFile(const Header& h, const std::vector<std::uint32_t>& words) {
    using bytes::Order;
    bytes::ByteWriter w;
    w.u8(h.flags);
    w.fill(2, 0xEE);
    w.u8(h.timeBase);
    w.f32(h.factor, Order::Big);
    w.fill(4, 0xEE);
    w.f64(h.offset, Order::Big);
    w.fill(3, 0xEE);
    w.u8(h.range);
    w.u8(0xEE);
    w.u8(static_cast<std::uint8_t>(h.coupling));
    w.fill(3, 0xEE);
    w.u8(static_cast<std::uint8_t>(h.bandwidth));
    w.text(h.unit, 4);
    for (auto x : words)
        w.u32(x, Order::Big);
    return w.take();
}

// The 100034-byte ScpiTraceFile: 50000 16-bit words, the first ones given, the rest `fill`.
inline Bytes scpiFile12(const Header& h, const std::vector<std::uint16_t>& first,
                        std::uint16_t fill = 0x0800) {
    auto file = scpiFile(h, {});
    bytes::ByteWriter w;
    for (std::size_t i = 0; i < 50000; ++i)
        w.u16(i < first.size() ? first[i] : fill, bytes::Order::Big);
    file.insert(file.end(), w.data().begin(), w.data().end());
    return file;
}

// HandheldTraceFile: little-endian, 36-byte header, 2500 words (the rest of `words` is 0x80000).
inline Bytes handheldFile(const Header& h, const std::vector<std::uint32_t>& words) {
    using bytes::Order;
    bytes::ByteWriter w;
    w.fill(4, 0xEE);
    w.u8(h.timeBase);
    w.u8(0xEE);
    w.f32(h.factor, Order::Little);
    w.fill(4, 0xEE);
    w.f64(h.offset, Order::Little);
    w.fill(2, 0xEE);
    w.u8(h.range);
    w.u8(0xEE);
    w.u8(static_cast<std::uint8_t>(h.coupling));
    w.u8(0xEE);
    w.u8(static_cast<std::uint8_t>(h.bandwidth));
    w.fill(3, 0xEE);
    w.text(h.unit, 4);
    for (std::size_t i = 0; i < 2500; ++i)
        w.u32(i < words.size() ? words[i] : 0x80000u, Order::Little);
    return w.take();
}

// One 400064-byte channel record: 100000 words, the first ones given, the rest 0x80000.
inline Bytes channelRecord(const Header& h, const std::vector<std::uint32_t>& words) {
    using bytes::Order;
    bytes::ByteWriter w;
    w.fill(2, 0xEE);
    w.u8(h.timeBase);
    w.u8(0xEE);
    w.f32(h.factor, Order::Little);
    w.fill(4, 0xEE);
    w.f64(h.offset, Order::Little);
    w.u8(h.range);
    w.u8(0xEE);
    w.i16(h.coupling, Order::Little);
    w.i16(h.bandwidth, Order::Little);
    w.fill(2, 0xEE);
    w.text(h.unit, 36);
    for (std::size_t i = 0; i < 100000; ++i)
        w.u32(i < words.size() ? words[i] : 0x80000u, Order::Little);
    return w.take();
}

// MultiChannelTraceFile: 130-byte header (comment, channel mask), then the records.
inline Bytes multiFile(const std::string& comment, std::uint16_t mask, const std::vector<Bytes>& records) {
    bytes::ByteWriter w;
    w.fill(62, 0xEE);
    w.text(comment, 64);
    w.fill(2, 0xEE);
    w.u16(mask, bytes::Order::Little);
    for (const auto& r : records)
        w.bytes(r);
    return w.take();
}

// A kind-3 recording of one trace started at 2026-05-06 hh:00:00; gain 0 makes it unreadable.
inline Bytes frameRecording(int hour, float factor, int frames) {
    bytes::ByteWriter w;
    w.text(".rec test", 42);
    w.text(fmt::format("2026-05-06_{}-00-00", hour), 20);
    w.text(".", 64);
    w.fill(2);
    w.i16(0x01, bytes::Order::Little);
    w.fill(62);
    bytes::ByteWriter h;
    h.fill(4);
    h.u8(1);
    h.u8(0);
    h.i16(2, bytes::Order::Little);
    h.text("V", 4);
    h.f32(factor, bytes::Order::Little);
    h.fill(48);
    w.bytes(h.data());
    for (int j = 0; j < frames; ++j)
        w.f32(static_cast<float>(hour + j), bytes::Order::Little);
    return w.take();
}

} // namespace vk::files::test
