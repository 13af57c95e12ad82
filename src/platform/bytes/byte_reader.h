#pragma once
// Bounds-checked reading and writing of binary data in either byte order.
// Every read that would run past the end fails without touching memory outside the buffer.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vk::bytes {

// The bytes of a string, as the readers take them.
inline std::span<const std::uint8_t> asBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

enum class Order { Little, Big };

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
    ByteReader(const void* data, std::size_t size) : data_(static_cast<const std::uint8_t*>(data), size) {}

    std::size_t size() const { return data_.size(); }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool ok() const { return ok_; } // false once any read or seek failed

    // Moves to an absolute offset; fails (and keeps the position) past the end.
    bool seek(std::size_t offset);
    bool skip(std::size_t count);

    std::optional<std::uint8_t> u8();
    std::optional<std::int8_t> i8();
    std::optional<std::uint16_t> u16(Order order);
    std::optional<std::int16_t> i16(Order order);
    std::optional<std::uint32_t> u32(Order order);
    std::optional<std::int32_t> i32(Order order);
    std::optional<std::uint64_t> u64(Order order);
    std::optional<float> f32(Order order);
    std::optional<double> f64(Order order);
    // count raw bytes; nullopt when fewer remain.
    std::optional<std::span<const std::uint8_t>> bytes(std::size_t count);
    // A fixed-size text field: count bytes, cut at the first NUL.
    std::optional<std::string> text(std::size_t count);

    // Reads at an absolute offset without moving the position.
    std::optional<std::uint16_t> u16At(std::size_t offset, Order order) const;
    std::optional<std::int16_t> i16At(std::size_t offset, Order order) const;
    std::optional<std::uint32_t> u32At(std::size_t offset, Order order) const;
    std::optional<std::int32_t> i32At(std::size_t offset, Order order) const;
    std::optional<float> f32At(std::size_t offset, Order order) const;
    std::optional<double> f64At(std::size_t offset, Order order) const;
    std::optional<std::uint8_t> u8At(std::size_t offset) const;
    // count bytes at an absolute offset, checked once, for the word loads below; nullopt when
    // fewer remain.
    std::optional<std::span<const std::uint8_t>> bytesAt(std::size_t offset, std::size_t count) const;

private:
    bool fits(std::size_t offset, std::size_t count) const {
        return offset <= data_.size() && count <= data_.size() - offset;
    }
    std::optional<std::uint64_t> rawAt(std::size_t offset, std::size_t width, Order order) const;
    std::optional<std::uint64_t> take(std::size_t width, Order order);

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Word loads for the inner loops of decoders: no bounds check, so p must point into a block whose
// bounds were checked once (ByteReader::bytesAt). Inlined to a single load (and byte swap).
inline std::uint16_t loadU16(const std::uint8_t* p, Order order) {
    std::uint16_t v;
    std::memcpy(&v, p, sizeof v);
    if ((order == Order::Big) == (std::endian::native == std::endian::little)) v = __builtin_bswap16(v);
    return v;
}
inline std::uint32_t loadU32(const std::uint8_t* p, Order order) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if ((order == Order::Big) == (std::endian::native == std::endian::little)) v = __builtin_bswap32(v);
    return v;
}

class ByteWriter {
public:
    void u8(std::uint8_t v) { buf_.push_back(v); }
    void u16(std::uint16_t v, Order order) { put(v, 2, order); }
    void i16(std::int16_t v, Order order) { put(static_cast<std::uint16_t>(v), 2, order); }
    void u32(std::uint32_t v, Order order) { put(v, 4, order); }
    void i32(std::int32_t v, Order order) { put(static_cast<std::uint32_t>(v), 4, order); }
    void u64(std::uint64_t v, Order order) { put(v, 8, order); }
    void f32(float v, Order order);
    void f64(double v, Order order);
    void bytes(std::span<const std::uint8_t> data) { buf_.insert(buf_.end(), data.begin(), data.end()); }
    // A fixed-size text field: the text cut to size, padded with NUL.
    void text(const std::string& s, std::size_t size);
    void fill(std::size_t count, std::uint8_t value = 0) { buf_.insert(buf_.end(), count, value); }

    const std::vector<std::uint8_t>& data() const { return buf_; }
    std::vector<std::uint8_t> take() { return std::move(buf_); }
    std::size_t size() const { return buf_.size(); }

private:
    void put(std::uint64_t v, std::size_t width, Order order);
    std::vector<std::uint8_t> buf_;
};

} // namespace vk::bytes

// Reverses a 16-bit (type 0), 32-bit (type 1) or 64-bit (type 2) value in place; any other
// type leaves the bytes as they are.
void BigToLittleEndian(std::uint8_t type, void* bytes);
