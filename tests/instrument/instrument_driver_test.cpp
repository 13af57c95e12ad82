// The one driver interface: chosen by family code, each family's bytes behind the same call, the
// operations a family lacks refused unsent, and the setup files the buffer-filling families write.
#include "instrument/driver/instrument_driver.h"
#include "instrument/driver_status.h"
#include "instrument/kt7833/register_frame.h"
#include "instrument_fixture.h"
#include "sim/instrument_harness.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace vk::instrument;
using vk::link::FakeDevice;

TEST(InstrumentDriverFactory, ChosenByFamilyCode) {
    for (std::uint8_t code = 'A'; code <= 'K'; ++code) {
        const auto d = makeInstrumentDriver(code);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->family(), code);
    }
    EXPECT_EQ(makeInstrumentDriver('a')->family(), 'a');
    EXPECT_EQ(makeInstrumentDriver('l')->family(), 'l');
    EXPECT_EQ(makeInstrumentDriver('M')->family(), 'M');
    EXPECT_EQ(makeInstrumentDriver(0), nullptr);
    EXPECT_EQ(makeInstrumentDriver('L'), nullptr);

    EXPECT_TRUE(makeInstrumentDriver('a')->supports(DriverOperation::FileTransfer));
    EXPECT_FALSE(makeInstrumentDriver('B')->supports(DriverOperation::FileTransfer));
    EXPECT_FALSE(makeInstrumentDriver('l')->supports(DriverOperation::Status));
    EXPECT_TRUE(makeInstrumentDriver('l')->supports(DriverOperation::SetupSave));
    // The current family's own settings; the KT7833 family shows and hides its channels too.
    EXPECT_TRUE(makeInstrumentDriver('M')->supports(DriverOperation::Bandwidth));
    EXPECT_TRUE(makeInstrumentDriver('l')->supports(DriverOperation::ChannelDisplay));
    EXPECT_FALSE(makeInstrumentDriver('l')->supports(DriverOperation::MinMax));
    EXPECT_FALSE(makeInstrumentDriver('B')->supports(DriverOperation::ChannelDisplay));
}

class InstrumentDriverTest : public vk::testing::InstrumentTest {
protected:
    std::shared_ptr<FakeDevice> device_ = std::make_shared<FakeDevice>();
    std::unique_ptr<vk::link::Session> session_ = vk::link::makeFakeSession(device_);
    vk::testing::TempFolder folder_;
};

TEST_F(InstrumentDriverTest, OneCallEachFamilysBytes) {
    instrumentGlobals().SetUp.FamilyCode = 'A';
    EXPECT_EQ(makeInstrumentDriver('A')->setRange(*session_, 1, 9), 0);
    EXPECT_EQ(makeInstrumentDriver('a')->setRange(*session_, 1, 9), 0);
    EXPECT_EQ(makeInstrumentDriver('l')->setRange(*session_, 1, 9), 0);
    EXPECT_EQ(makeInstrumentDriver('A')->runStop(*session_, 1), 0);
    EXPECT_EQ(makeInstrumentDriver('l')->runStop(*session_, 1), 0);
    EXPECT_EQ(device_->writes(),
              (std::vector<std::string>{":INP2:RANG 1\n", ":SENS:VOLT2:PTP 80mV\n",
                                        vk::instrument::kt7833::writeRequest(16, 9), ":ABOR\n",
                                        "\x02"
                                        "04000008000401110523\x03"}));
    // What a family lacks is refused without a byte sent.
    std::string reply;
    EXPECT_EQ(makeInstrumentDriver('l')->status(*session_), vk::link::kErrorNotSupported);
    EXPECT_EQ(makeInstrumentDriver('l')->catalogue(*session_, 1, reply), vk::link::kErrorNotSupported);
    EXPECT_EQ(makeInstrumentDriver('C')->transferFile(*session_, "X", {}, {}, nullptr),
              vk::link::kErrorNotSupported);
    EXPECT_EQ(device_->writes().size(), 5u);
}

TEST_F(InstrumentDriverTest, SetupFilesOfTheBufferFillingFamilies) {
    using namespace vk::instrument::kt7833;
    const int registers[] = {3, 5, 7, 1, 13, 15, 17, 11, 21, 23, 31, 33, 35, 37, 39, 151, 131, 133};
    for (const int r : registers)
        device_->answer(readRequest(r), kAck + writeRequest(r, r == 7 ? 300 : 1) + kReplyEnd);
    auto driver = makeInstrumentDriver('l');
    const auto file = folder_.path() / "setup.set";
    EXPECT_EQ(driver->saveSetup(*session_, {0, file, true}), 0);
    const std::string bytes = vk::testing::readWholeFile(file);
    ASSERT_EQ(bytes.size(), 150u);
    EXPECT_EQ(bytes.substr(0, 12), "#KT7833_4UP:");
    EXPECT_EQ(bytes[14], 1);
    EXPECT_EQ(bytes[15], 44);
    EXPECT_EQ(driver->saveSetup(*session_, {1, "SETUP001.SET", true}), vk::link::kErrorNotSupported);

    // Restoring reads the file back from its ':'.
    auto target = std::make_shared<FakeDevice>();
    auto session = vk::link::makeFakeSession(target);
    EXPECT_EQ(driver->restoreSetup(*session, {0, file, false}), 0);
    ASSERT_EQ(target->writes().size(), 18u);
    EXPECT_EQ(target->writes()[2], writeRequest(8, 300));
    EXPECT_EQ(driver->restoreSetup(*session, {0, folder_.path() / "none.set", false}),
              driver_status::kFileNotFound);
}
