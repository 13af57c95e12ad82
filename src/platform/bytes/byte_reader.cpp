#include "platform/bytes/byte_reader.h"

#include <algorithm>
#include <bit>

namespace vk::bytes {

bool ByteReader::seek(std::size_t offset) {
    if (offset > data_.size()) {
        ok_ = false;
        return false;
    }
    pos_ = offset;
    return true;
}

bool ByteReader::skip(std::size_t count) {
    if (!fits(pos_, count)) {
        ok_ = false;
        return false;
    }
    pos_ += count;
    return true;
}

std::optional<std::uint64_t> ByteReader::rawAt(std::size_t offset, std::size_t width, Order order) const {
    if (!fits(offset, width)) return std::nullopt;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t idx = order == Order::Big ? i : width - 1 - i;
        v = (v << 8) | data_[offset + idx];
    }
    return v;
}

std::optional<std::uint64_t> ByteReader::take(std::size_t width, Order order) {
    auto v = rawAt(pos_, width, order);
    if (!v) {
        ok_ = false;
        return std::nullopt;
    }
    pos_ += width;
    return v;
}

std::optional<std::uint8_t> ByteReader::u8() {
    auto v = take(1, Order::Big);
    if (!v) return std::nullopt;
    return static_cast<std::uint8_t>(*v);
}
std::optional<std::int8_t> ByteReader::i8() {
    auto v = u8();
    if (!v) return std::nullopt;
    return static_cast<std::int8_t>(*v);
}
std::optional<std::uint16_t> ByteReader::u16(Order order) {
    auto v = take(2, order);
    if (!v) return std::nullopt;
    return static_cast<std::uint16_t>(*v);
}
std::optional<std::int16_t> ByteReader::i16(Order order) {
    auto v = u16(order);
    if (!v) return std::nullopt;
    return static_cast<std::int16_t>(*v);
}
std::optional<std::uint32_t> ByteReader::u32(Order order) {
    auto v = take(4, order);
    if (!v) return std::nullopt;
    return static_cast<std::uint32_t>(*v);
}
std::optional<std::int32_t> ByteReader::i32(Order order) {
    auto v = u32(order);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}
std::optional<std::uint64_t> ByteReader::u64(Order order) {
    return take(8, order);
}
std::optional<float> ByteReader::f32(Order order) {
    auto v = u32(order);
    if (!v) return std::nullopt;
    return std::bit_cast<float>(*v);
}
std::optional<double> ByteReader::f64(Order order) {
    auto v = u64(order);
    if (!v) return std::nullopt;
    return std::bit_cast<double>(*v);
}

std::optional<std::span<const std::uint8_t>> ByteReader::bytes(std::size_t count) {
    if (!fits(pos_, count)) {
        ok_ = false;
        return std::nullopt;
    }
    auto out = data_.subspan(pos_, count);
    pos_ += count;
    return out;
}

std::optional<std::string> ByteReader::text(std::size_t count) {
    auto raw = bytes(count);
    if (!raw) return std::nullopt;
    auto end = std::find(raw->begin(), raw->end(), std::uint8_t{0});
    return std::string(raw->begin(), end);
}

std::optional<std::span<const std::uint8_t>> ByteReader::bytesAt(std::size_t offset,
                                                                 std::size_t count) const {
    if (!fits(offset, count)) return std::nullopt;
    return data_.subspan(offset, count);
}

std::optional<std::uint8_t> ByteReader::u8At(std::size_t offset) const {
    auto v = rawAt(offset, 1, Order::Big);
    if (!v) return std::nullopt;
    return static_cast<std::uint8_t>(*v);
}
std::optional<std::uint16_t> ByteReader::u16At(std::size_t offset, Order order) const {
    auto v = rawAt(offset, 2, order);
    if (!v) return std::nullopt;
    return static_cast<std::uint16_t>(*v);
}
std::optional<std::int16_t> ByteReader::i16At(std::size_t offset, Order order) const {
    auto v = u16At(offset, order);
    if (!v) return std::nullopt;
    return static_cast<std::int16_t>(*v);
}
std::optional<std::uint32_t> ByteReader::u32At(std::size_t offset, Order order) const {
    auto v = rawAt(offset, 4, order);
    if (!v) return std::nullopt;
    return static_cast<std::uint32_t>(*v);
}
std::optional<std::int32_t> ByteReader::i32At(std::size_t offset, Order order) const {
    auto v = u32At(offset, order);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}
std::optional<float> ByteReader::f32At(std::size_t offset, Order order) const {
    auto v = u32At(offset, order);
    if (!v) return std::nullopt;
    return std::bit_cast<float>(*v);
}
std::optional<double> ByteReader::f64At(std::size_t offset, Order order) const {
    auto v = rawAt(offset, 8, order);
    if (!v) return std::nullopt;
    return std::bit_cast<double>(*v);
}

void ByteWriter::put(std::uint64_t v, std::size_t width, Order order) {
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t shift = order == Order::Big ? (width - 1 - i) * 8 : i * 8;
        buf_.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}
void ByteWriter::f32(float v, Order order) {
    put(std::bit_cast<std::uint32_t>(v), 4, order);
}
void ByteWriter::f64(double v, Order order) {
    put(std::bit_cast<std::uint64_t>(v), 8, order);
}

void ByteWriter::text(const std::string& s, std::size_t size) {
    const std::size_t n = std::min(s.size(), size);
    buf_.insert(buf_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    buf_.insert(buf_.end(), size - n, 0);
}

} // namespace vk::bytes

void BigToLittleEndian(std::uint8_t type, void* bytes) {
    auto* p = static_cast<std::uint8_t*>(bytes);
    switch (type) {
    case 0:
        std::reverse(p, p + 2);
        break;
    case 1:
        std::reverse(p, p + 4);
        break;
    case 2:
        std::reverse(p, p + 8);
        break;
    default:
        break;
    }
}
