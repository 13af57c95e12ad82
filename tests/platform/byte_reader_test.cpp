#include "platform/bytes/byte_reader.h"

#include <array>
#include <gtest/gtest.h>

using vk::bytes::ByteReader;
using vk::bytes::ByteWriter;
using vk::bytes::Order;

TEST(ByteReader, ReadsBothOrders) {
    const std::array<std::uint8_t, 8> d{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    ByteReader r(d);
    EXPECT_EQ(r.u16(Order::Big), 0x0102);
    EXPECT_EQ(r.u16(Order::Little), 0x0403);
    EXPECT_EQ(r.u32(Order::Big), 0x05060708u);
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(r.i32At(0, Order::Little), 0x04030201);
}

TEST(ByteReader, OutOfBoundsFailsCleanly) {
    const std::array<std::uint8_t, 3> d{0xFF, 0xFE, 0xFD};
    ByteReader r(d);
    EXPECT_EQ(r.u16(Order::Big), 0xFFFE);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.u16(Order::Big), std::nullopt); // one byte left
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.position(), 2u); // a failed read does not move
    EXPECT_EQ(r.u8(), 0xFD);
    EXPECT_EQ(r.bytes(1), std::nullopt);
    EXPECT_FALSE(r.seek(4));
    EXPECT_TRUE(r.seek(3));
    EXPECT_EQ(r.u32At(static_cast<std::size_t>(-1), Order::Big), std::nullopt); // offset overflow
    EXPECT_EQ(r.u32At(1, Order::Big), std::nullopt);
    EXPECT_EQ(r.i16At(1, Order::Little), static_cast<std::int16_t>(0xFDFE));
}

TEST(ByteReader, CheckedBlockThenWordLoads) {
    const std::array<std::uint8_t, 7> d{0xAA, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    const ByteReader r(d);
    EXPECT_EQ(r.bytesAt(1, 7), std::nullopt);
    EXPECT_EQ(r.bytesAt(static_cast<std::size_t>(-1), 2), std::nullopt); // offset overflow
    EXPECT_EQ(r.bytesAt(7, 0)->size(), 0u);
    const auto block = r.bytesAt(1, 6);
    ASSERT_TRUE(block);
    EXPECT_EQ(vk::bytes::loadU32(block->data(), Order::Big), 0x01020304u);
    EXPECT_EQ(vk::bytes::loadU32(block->data() + 2, Order::Little), 0x06050403u);
    EXPECT_EQ(vk::bytes::loadU16(block->data() + 1, Order::Big), 0x0203);
    EXPECT_EQ(vk::bytes::loadU16(block->data() + 1, Order::Little), 0x0302);
}

TEST(ByteReader, TextFieldStopsAtNulAndWriterPads) {
    ByteWriter w;
    w.text("AB", 4);
    w.f64(-2.5, Order::Big);
    w.i16(-2, Order::Little);
    ASSERT_EQ(w.size(), 14u);
    ByteReader r(w.data());
    EXPECT_EQ(r.text(4), "AB");
    EXPECT_EQ(r.f64(Order::Big), -2.5);
    EXPECT_EQ(r.i16(Order::Little), -2);
}

TEST(BigToLittleEndian, ReversesByType) {
    struct Case {
        std::uint8_t type;
        std::array<std::uint8_t, 8> expected;
    };
    const Case cases[] = {
        {0, {2, 1, 3, 4, 5, 6, 7, 8}}, {1, {4, 3, 2, 1, 5, 6, 7, 8}},   {2, {8, 7, 6, 5, 4, 3, 2, 1}},
        {3, {1, 2, 3, 4, 5, 6, 7, 8}}, {255, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, 8> b{1, 2, 3, 4, 5, 6, 7, 8};
        BigToLittleEndian(c.type, b.data());
        EXPECT_EQ(b, c.expected) << "type " << int(c.type);
    }
}
