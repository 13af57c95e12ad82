// The KT7833 driver on the fake session: the exact frames of each operation, bounded repetitions,
// setup save and restore, trace files.
#include "instrument/driver_status.h"
#include "instrument/kt7833/dvkt7833.h"
#include "instrument/kt7833/kt7833_exchange.h"
#include "instrument/kt7833/kt7833_files.h"
#include "instrument_fixture.h"
#include "platform/text/format.h"
#include "sim/instrument_harness.h"

#include <gtest/gtest.h>

using namespace vk::instrument;
using namespace vk::instrument::kt7833;
using vk::link::FakeDevice;

namespace {
// An acknowledge, the frame and the end character, 20 characters for one value. buildFrame's
// result is dereferenced unchecked, so address and value must fit their four digits.
std::string reply(int address, int value) {
    return kAck + *buildFrame({address, {value}}) + kReplyEnd;
}

// A sample takes three digits, and a negative announced count means the real one. The checksum is
// left at "0000" and the tests still expect success, so the trace reader does not verify it,
// unlike the register reader.
std::string traceReply(const std::vector<int>& samples, int announced = -1) {
    std::string r = std::string(1, kAck) + kStx + "0300" +
                    vk::text::fmtIntZeroPad(announced < 0 ? static_cast<int>(samples.size()) : announced, 4);
    for (int s : samples)
        r += vk::text::fmtIntZeroPad(s, 3);
    return r + "0000" + kEtx + kReplyEnd;
}

class KT7833Driver : public vk::testing::InstrumentTest {
protected:
    // Must stay declared before session_: members are initialised in this order, and the session
    // is built from the device.
    std::shared_ptr<FakeDevice> device_ = std::make_shared<FakeDevice>();
    std::unique_ptr<vk::link::Session> session_ = vk::link::makeFakeSession(device_);
    vk::testing::TempFolder folder_;
};
} // namespace

TEST_F(KT7833Driver, SettersWriteOneFrameEach) {
    struct Case {
        std::function<vk::link::Status(vk::link::Session&)> call;
        std::string frame;
    };
    // A frame holds address, data length, values and a checksum that is their sum, in four digits
    // apiece: 22 + 4 + 5 = 31 for the time base. The literals are split after "\x02" because a hex
    // escape would otherwise swallow the digits behind it.
    const std::vector<Case> cases{
        {[](auto& s) { return dvKT7833_rangeInp(s, 1, 3); }, "\x02"
                                                             "0016000400030023\x03"},
        {[](auto& s) { return dvKT7833_couplingInp(s, 0, 2); }, "\x02"
                                                                "0002000400020008\x03"},
        {[](auto& s) { return dvKT7833_timeBase(s, 5); }, "\x02"
                                                          "0022000400050031\x03"},
        {[](auto& s) { return dvKT7833_modeTrig(s, 2); }, "\x02"
                                                          "0032000400020038\x03"},
        {[](auto& s) { return dvKT7833_sourceTrig(s, 1); }, "\x02"
                                                            "0034000400010039\x03"},
        {[](auto& s) { return dvKT7833_couplingTrig(s, 3); }, "\x02"
                                                              "0036000400030043\x03"},
        {[](auto& s) { return dvKT7833_slopeTrig(s, 1); }, "\x02"
                                                           "0038000400010043\x03"},
        {[](auto& s) { return dvKT7833_runStop(s); }, "\x02"
                                                      "04000008000401110523\x03"},
        {[](auto& s) { return dvKT7833_autoScale(s); }, "\x02"
                                                        "04000008000300630474\x03"},
    };
    for (const auto& c : cases) {
        // The settings expect no reply; an empty answer merely makes the frame known to the
        // device, so that a wrong one would be reported as unexpected.
        device_->answer(c.frame, "");
        EXPECT_EQ(c.call(*session_), vk::link::kSuccess);
    }
    std::vector<std::string> expected;
    for (const auto& c : cases)
        expected.push_back(c.frame);
    EXPECT_EQ(device_->writes(), expected);
    EXPECT_TRUE(device_->unexpected().empty());
    // Each waits 0.5 s before its frame; the autoset 5 s after it.
    const auto sleeps = fakeClock_.sleeps();
    // Nine settings, nine waits, counted on the fake clock without real delay.
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), std::chrono::milliseconds(500)), 9);
    EXPECT_EQ(sleeps.back(), std::chrono::milliseconds(5000));

    EXPECT_EQ(dvKT7833_rangeInp(*session_, 2, 3), driver_status::kBadSecondArgument);
    EXPECT_EQ(dvKT7833_timeBase(*session_, -1), driver_status::kBadSecondArgument);
    EXPECT_EQ(device_->writes().size(), cases.size());
}

TEST_F(KT7833Driver, RegisterReadRepeatsUntilAWellFormedReplyAndGivesUp) {
    const std::string request = readRequest(reg::kTimeBase);
    // Three replies that must be turned down: 19 of the 20 characters, one character too many, and
    // a checksum of 29 where 21 + 4 + 7 gives 32. The fourth is correct.
    device_->expect(request, reply(21, 7).substr(0, 19))
        .expect(request, reply(21, 7) + "x")
        .expect(request, "\x06\x02"
                         "002100040007"
                         "0029"
                         "\x03\x05") // bad checksum
        .expect(request, reply(21, 7));
    int value = -1;
    EXPECT_EQ(readRegister(*session_, reg::kTimeBase, Pace::BackToBack, value), vk::link::kSuccess);
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(device_->scriptDone());

    // A reply that is never right ends after a bounded number of requests with the time-out.
    device_->answer(request, reply(21, 7) + "x");
    // Replies do arrive here, but the caller sees the same time-out as for silence.
    EXPECT_EQ(readRegister(*session_, reg::kTimeBase, Pace::WaitAndFlush, value), vk::link::kErrorTimeout);
    // Four requests from the first read, then the full number of tries.
    EXPECT_EQ(device_->writes().size(), 4u + kMaxTries);
    // Silence: the read's time-out ends it at once.
    auto silent = std::make_shared<FakeDevice>();
    auto quiet = vk::link::makeFakeSession(silent);
    EXPECT_EQ(readRegister(*quiet, reg::kTimeBase, Pace::BackToBack, value), vk::link::kErrorTimeout);
    // Silence is not retried: another try would cost another full time-out.
    EXPECT_EQ(silent->writes().size(), 1u);
}

TEST_F(KT7833Driver, SetupSaveAndRestoreRoundTrip) {
    // Address and value in the order the driver reads them. Registers are read at the odd address
    // and written at the one after it.
    const std::vector<std::pair<int, int>> registers{
        {3, 0},    {5, 3},  {7, 300}, {1, 1},  {13, 1}, {15, 11},   {17, 187}, {11, 2},  {21, 27},
        {23, 505}, {31, 2}, {33, 1},  {35, 3}, {37, 1}, {39, 1234}, {151, 5},  {131, 2}, {133, 0}};
    for (const auto& [address, value] : registers)
        device_->expect(readRequest(address), reply(address, value));
    std::vector<std::uint8_t> buffer(200, 0xAA);
    EXPECT_EQ(dvKT7833_readWriteSetup(*session_, 1, buffer), vk::link::kSuccess);
    EXPECT_TRUE(device_->scriptDone());
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 12), "#KT7833_4UP:");
    // Register 7 holds 300 and takes two bytes, high byte first: 1 * 256 + 44.
    EXPECT_EQ(buffer[14], 1);
    EXPECT_EQ(buffer[15], 44);
    // 12 characters of signature, 14 registers of one byte and 4 of two end at offset 34.
    EXPECT_TRUE(std::all_of(buffer.begin() + 34, buffer.end(), [](auto b) { return b == 0; }));

    // Restoring writes each of the 18 registers once, in the order saved.
    auto target = std::make_shared<FakeDevice>();
    auto session = vk::link::makeFakeSession(target);
    std::vector<std::string> expected;
    for (const auto& [address, value] : registers) {
        expected.push_back(writeRequest(address + 1, value));
        target->answer(expected.back(), "");
    }
    // Restore starts at the colon that ends the signature, offset 11, not at the start of the
    // saved buffer.
    EXPECT_EQ(dvKT7833_readWriteSetup(*session, 0, std::span(buffer).subspan(11)), vk::link::kSuccess);
    EXPECT_EQ(target->writes(), expected);
    // Register 7 goes back through address 8, and 8 + 4 + 300 gives the checksum 312.
    EXPECT_EQ(target->writes()[2], "\x02"
                                   "0008000403000312\x03");

    // A value outside the register map: nothing is sent.
    buffer[22] = 40; // time base
    // The values are checked as a set before the first write, so a bad one in the middle cannot
    // leave the instrument half restored.
    EXPECT_EQ(dvKT7833_readWriteSetup(*session, 0, std::span(buffer).subspan(11)),
              driver_status::kBadThirdArgument);
    EXPECT_EQ(target->writes().size(), 18u);
    // A failed write ends the restore there.
    buffer[22] = 3;
    auto failing = std::make_shared<FakeDevice>();
    auto s3 = vk::link::makeFakeSession(failing);
    failing->expect(writeRequest(4, 0), "").expect(writeRequest(6, 3), "", vk::link::kErrorIo);
    EXPECT_EQ(dvKT7833_readWriteSetup(*s3, 0, std::span(buffer).subspan(11)), vk::link::kErrorIo);
    // The failed write is not recorded, and the registers behind it are not attempted. The one
    // already written is not undone.
    EXPECT_EQ(failing->writes().size(), 1u);
}

TEST_F(KT7833Driver, LiveChannelToFileInvertedAndClamped) {
    // CH2 under function 5 (CH2 inverted); the reply announces 1500 samples.
    device_->expect(readRequest(15), reply(15, 2))
        .expect(readRequest(133), reply(133, 1))
        .expect(readRequest(151), reply(151, 5))
        .expect(readRequest(17), reply(17, 200))
        .expect(readRequest(21), reply(21, 9));
    std::vector<int> samples(1500);
    for (int i = 0; i < 1500; ++i)
        samples[i] = i % 256;
    const std::string data = writeRequest(300, 2);
    // The first reply is an acknowledge and an end character with no frame between them. It means
    // not ready yet, and the request is repeated.
    device_->expect(data, "\x06\x05").expect(data, traceReply(samples));
    const auto file = folder_.path() / "ch2.dat";
    EXPECT_EQ(dvKT7833_channelToFile(*session_, file, 1), vk::link::kSuccess);
    EXPECT_TRUE(device_->scriptDone());
    const std::string bytes = vk::testing::readWholeFile(file);
    // The count is cut from 1500 to 1000. Range 2 becomes 5 with register 133 at 1, and inversion
    // turns position 200 into 174, its mirror image about 187.
    const std::string head = "KT7833*1000*5*174*9#";
    ASSERT_EQ(bytes.size(), head.size() + 1000);
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(static_cast<std::uint8_t>(bytes[head.size() + i]), 255 - i % 256) << i;

    // CH1 under the same function is not inverted.
    device_->expect(readRequest(5), reply(5, 2))
        .expect(readRequest(131), reply(131, 0))
        .expect(readRequest(151), reply(151, 5))
        .expect(readRequest(7), reply(7, 200))
        .expect(readRequest(21), reply(21, 9))
        .expect(writeRequest(300, 1), traceReply({1, 2, 3}, 3));
    EXPECT_EQ(dvKT7833_channelToFile(*session_, file, 0), vk::link::kSuccess);
    EXPECT_EQ(vk::testing::readWholeFile(file), std::string("KT7833*3*2*200*9#\x01\x02\x03"));
}

TEST_F(KT7833Driver, StoredMemoryToFileAndNeverReady) {
    // Mem7: recall through 0168 with data 2; settings reply of 40 bytes.
    std::string settings = std::string(1, kAck) + kStx + "0300" + "0024" + "0000" + "0004" + "0000" + "0012" +
                           "0150" + "0001" + "0000" + kEtx + kReplyEnd;
    ASSERT_EQ(settings.size(), 40u);
    device_->expect(writeRequest(168, 2), "")
        .expect(writeRequest(300, 8), settings)
        .expect(writeRequest(300, 5), traceReply({127}));
    const auto file = folder_.path() / "mem.dat";
    // Sources 0 and 1 are the live channels and the memories follow, so Mem7 is 9 and Mem0 is 2.
    EXPECT_EQ(dvKT7833_channelToFile(*session_, file, 9), vk::link::kSuccess);
    // Range 7 is the field 4 plus 3 for the field 1, the same step as for the live channel above.
    // Time base 12 and position 150 are taken over as they are.
    EXPECT_EQ(vk::testing::readWholeFile(file), std::string("KT7833*1*7*150*12#\x7f"));

    // Mem0 whose settings reply is not 40 bytes: unknown settings, the trace is still fetched.
    device_->expect(writeRequest(164, 0), "")
        .expect(writeRequest(300, 8), "\x06\x05")
        .expect(writeRequest(300, 5), traceReply({1}));
    EXPECT_EQ(dvKT7833_channelToFile(*session_, file, 2), vk::link::kSuccess);
    // Without settings the header gets 1000 for range and time base and 187 for the position.
    EXPECT_EQ(vk::testing::readWholeFile(file), std::string("KT7833*1*1000*187*1000#\x01"));

    // A trace that is never ready ends with the time-out and writes no file.
    std::filesystem::remove(file);
    device_->expect(writeRequest(164, 0), "").expect(writeRequest(300, 8), "\x06\x05");
    // Answers every repetition the same way, so the driver's own limit must end the loop.
    device_->answer(writeRequest(300, 5), "\x06\x05");
    EXPECT_EQ(dvKT7833_channelToFile(*session_, file, 2), vk::link::kErrorTimeout);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(dvKT7833_channelToFile(*session_, file, 12), driver_status::kBadThirdArgument);
}
