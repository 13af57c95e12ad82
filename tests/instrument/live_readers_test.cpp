// The live readers over a scripted session: lengths announced by the block header are honoured
// (excess drained, so the next reply stays in step), malformed headers drain the input and fail.
#include "instrument/live/live_readers.h"
#include "platform/link/fake_session.h"

#include <gtest/gtest.h>

using namespace vk::instrument::live;
using vk::link::FakeDevice;

namespace {

std::string words(int count, std::uint32_t first) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t w = first + std::uint32_t(i);
        out += char(w >> 24);
        out += char(w >> 16);
        out += char(w >> 8);
        out += char(w);
    }
    return out;
}

struct Readers : ::testing::Test {
    std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
    std::unique_ptr<vk::link::Session> session = vk::link::makeFakeSession(device);
    ReaderFormat format; // 500 big-endian points
};

} // namespace

TEST_F(Readers, TraceHonoursTheAnnouncedLength) {
    // 502 words announced: 500 are kept, 2 drained; the next channel's reply is read in step.
    device->expect("TRAC? INT1\r", "#42008" + words(502, 0xFFF80001) + "\n\r");
    device->expect("TRAC? INT2\r", "#42000" + words(500, 0x00070000) + "\n\r");
    LiveFrame frame;
    ASSERT_EQ(LectureTrace(*session, 0, format, frame), 0);
    ASSERT_EQ(LectureTrace(*session, 1, format, frame), 0);
    ASSERT_EQ(frame.codes[0].size(), 500u);
    EXPECT_EQ(frame.codes[0][0], 0x80001); // the upper 12 bits are dropped
    EXPECT_EQ(frame.codes[1][499], 0x70000 + 499);
    EXPECT_TRUE(frame.carried[0] && frame.carried[1] && !frame.carried[2]);
    EXPECT_FALSE(session->attributes().suppressEnd);
    // A short block is drawn from what it carried.
    device->expect("TRAC? INT3\r", "#40008" + words(2, 5) + "\n\r");
    ASSERT_EQ(LectureTrace(*session, 2, format, frame), 0);
    EXPECT_EQ(frame.codes[2], (std::vector<std::int32_t>{5, 6}));
}

TEST_F(Readers, MalformedHeadersFail) {
    device->expect("TRAC? INT1\r", "#4x008" + std::string(100, 'a'));
    device->expect("TRAC:BITMAP?\r", "#500100" + std::string(102, 'b'));
    device->expect("ZC:CAL:HTTP?\r", "#9123456789" + std::string(50, 'c'));
    device->expect("ZC:CAL:HTTP?\r", "X5");
    LiveFrame frame;
    EXPECT_EQ(LectureTrace(*session, 0, format, frame), -1);
    EXPECT_EQ(LecturePers(*session, frame), -1); // a map that is not whole
    EXPECT_EQ(LectureTrameZC(*session, format, {true, true, false, false}, frame), -1);
    EXPECT_EQ(LectureTrameZC(*session, format, {true, true, false, false}, frame), -1);
    EXPECT_FALSE(frame.map);
    EXPECT_TRUE(device->scriptDone());
    EXPECT_TRUE(device->unexpected().empty());
}

TEST_F(Readers, CombinedFrameBodies) {
    // 1999 bytes: read whole, nothing drawn; 44001: one header byte and the map; 4012 with both
    // channels on: 12 header bytes and two channels.
    device->expect("ZC:CAL:HTTP?\r", "#41999" + std::string(1999, 'h') + "\n\r");
    device->expect("ZC:CAL:HTTP?\r", "#544001h" + std::string(44000, '\x07') + "\n\r");
    device->expect("ZC:CAL:HTTP?\r",
                   "#44012" + std::string(12, 'h') + words(500, 1) + words(500, 0x1000) + "\n\r");
    LiveFrame frame;
    ASSERT_EQ(LectureTrameZC(*session, format, {true, true, false, false}, frame), 0);
    EXPECT_FALSE(frame.map);
    EXPECT_FALSE(frame.carried[0]);
    ASSERT_EQ(LectureTrameZC(*session, format, {true, true, false, false}, frame), 0);
    ASSERT_TRUE(frame.map);
    EXPECT_EQ(frame.mapCells, std::vector<std::uint8_t>(44000, 7));
    ASSERT_EQ(LectureTrameZC(*session, format, {true, true, false, false}, frame), 0);
    EXPECT_EQ(frame.codes[0][0], 1);
    EXPECT_EQ(frame.codes[1][499], 0x1000 + 499);
    EXPECT_TRUE(device->unexpected().empty());
}
