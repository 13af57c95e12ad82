// The definite-length block reader over the fake session: the zero-digit block, the serial
// time-outs of large blocks, and oversize blocks read away.
#include "instrument/binary_block.h"
#include "instrument_fixture.h"

using namespace vk::instrument;
using Events = std::vector<std::string>;

namespace {

class BlockReaderTest : public vk::testing::InstrumentTest {
protected:
    // Keeps only the time-out changes from the device's event log, in order. rfind with position 0
    // tests for a prefix.
    Events timeouts(const vk::link::FakeDevice& device) {
        Events out;
        for (const auto& e : device.events())
            if (e.rfind("timeout", 0) == 0) out.push_back(e);
        return out;
    }
};

} // namespace

// The block announces no data, so only the two closing characters arrive and count as 2. The
// buffer and count start with other values so that an untouched result shows.
TEST_F(BlockReaderTest, ADigitCountOfZeroIsAnEmptyBlock) {
    auto device = connectFake();
    device->queue(std::string("#0\n\r"));
    std::vector<std::uint8_t> buffer(10, 0xEE);
    std::size_t count = 9;
    EXPECT_EQ(dvDRL9676_Read_Binary_Data(*instrumentGlobals().session, buffer, count),
              vk::link::kSuccessMaxCount);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(buffer[0], '\n');
    EXPECT_EQ(buffer[1], '\r');
}

// Three time-outs are expected: 8000 for the start, one for the data, then 2000 again. On RS-232
// and USB the large blocks get a tenth of their length: 600001 / 10 gives 60000. Ethernet stays at
// 8000 whatever the length.
TEST_F(BlockReaderTest, LargeSerialBlocksGetProportionallyLongerTimeOuts) {
    struct Case {
        int interface;
        std::size_t length;
        const char* dataTimeout;
    };
    for (const Case c :
         {Case{kInterfaceRs232, 700000, "timeout 70000"}, Case{kInterfaceUsb, 600000, "timeout 60000"},
          Case{kInterfaceRs232, 600001, "timeout 60000"}, Case{kInterfaceEthernet, 700000, "timeout 8000"},
          Case{kInterfaceGpib, 10, "timeout 8000"}}) {
        // The interface is taken from IdRessource; the fake connection is serial in all rows.
        instrumentGlobals().IdRessource = c.interface;
        auto device = connectFake(vk::link::InterfaceType::Serial);
        const std::string digits = std::to_string(c.length);
        // Builds the header from the length: 700000 has six digits, giving #6700000 before the
        // data.
        device->queue("#" + std::to_string(digits.size()) + digits + std::string(c.length, 'd') + "\n\r");
        std::vector<std::uint8_t> buffer(c.length + 2);
        std::size_t count = 0;
        EXPECT_EQ(dvDRL9676_Read_Binary_Data(*instrumentGlobals().session, buffer, count),
                  vk::link::kSuccessMaxCount);
        EXPECT_EQ(count, c.length + 2);
        EXPECT_EQ(timeouts(*device), (Events{"timeout 8000", c.dataTimeout, "timeout 2000"})) << c.length;
    }
}

TEST_F(BlockReaderTest, AnOversizeBlockIsReadAwayAndNothingStored) {
    auto device = connectFake();
    // One digit announces 5 bytes, and with the two closing characters 7 are needed against a
    // buffer of 6. The rest must still be read, or the next call would start in the middle of this
    // block.
    device->queue("#15abcde\n\r");
    std::vector<std::uint8_t> buffer(6, 0x55);
    std::size_t count = 0;
    auto& session = *instrumentGlobals().session;
    EXPECT_EQ(dvDRL9676_Read_Binary_Data(session, buffer, count), vk::link::kErrorBlockTooLarge);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(6, 0x55));
    // A malformed length announcing more than ever comes ends at the first empty read.
    device->queue("#9999999999abc");
    EXPECT_EQ(dvDRL9676_Read_Binary_Data(session, buffer, count), vk::link::kErrorBlockTooLarge);
    // The time-out and the end setting are put back even when the read fails.
    EXPECT_EQ(session.attributes().timeoutMs, 2000);
    EXPECT_FALSE(session.attributes().suppressEnd);
}
