// Screen copies from the front panel, byte-exact on the fake session: a KT6333 bitmap whose header
// gives no usable size taken at the fixed size from its "BM" on, a short one refused with no file,
// and a Quillaven handheld that names its own file, fetched and renamed to the transfer name.
#include "control/screen_copy/hardcopy.h"
#include "instrument/driver_status.h"
#include "instrument/drl9676/transfer_state.h"
#include "instrument/instrument_fixture.h"
#include "instrument/model_band.h"
#include "platform/paths/paths.h"
#include "sim/instrument_harness.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace vk::instrument;
using vk::control::kKt6333BitmapBytes;

class HardcopyTest : public vk::testing::InstrumentTest {
protected:
    HardcopyTest() { drl9676::resetTransferState(); }
    ~HardcopyTest() override {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(vk::paths::workFolder(), ec))
            fs::remove(e.path(), ec);
    }
};

std::string bitmapBytes(std::size_t n) {
    std::string s = "BM";
    for (std::size_t i = 2; i < n; ++i)
        s.push_back(static_cast<char>(i * 7));
    return s;
}

} // namespace

TEST_F(HardcopyTest, Kt6333BitmapWithoutAUsableHeaderIsTheFixedSizeFromItsBm) {
    auto device = connectFake(vk::link::InterfaceType::Serial);
    device->answer("*ESR?\n", "0\n");
    const std::string image = bitmapBytes(kKt6333BitmapBytes - 3);
    device->answer("HCOP:SDUMP\n", "\x11\x12\x13" + image);
    auto& session = *instrumentGlobals().session;
    EXPECT_GE(vk::control::DeclencheHardcopy6333(session, "____b04_.tmp", true), 0);
    EXPECT_TRUE(vk::testing::readWholeFile(vk::paths::workFolder() / "____b04_.tmp") == image);
    // After the image: the end of the serial read restored, then the front panel unlocked.
    const auto writes = device->writes();
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes[writes.size() - 3], "\n\n");
    EXPECT_EQ(writes[writes.size() - 2], ":SYST:KLOCK 0\n");
    EXPECT_EQ(session.attributes().serialEndIn, vk::link::SerialEndIn::TermChar);
    EXPECT_EQ(session.attributes().timeoutMs, 2000);
}

TEST_F(HardcopyTest, AShortKt6333BitmapWritesNothing) {
    auto device = connectFake(vk::link::InterfaceType::Tcpip);
    device->answer("*ESR?\n", "0\n");
    device->answer("HCOP:SDUMP\n", bitmapBytes(100000));
    EXPECT_LT(vk::control::DeclencheHardcopy6333(*instrumentGlobals().session, "____b05_.tmp", false), 0);
    EXPECT_FALSE(fs::exists(vk::paths::workFolder() / "____b05_.tmp"));
}

TEST_F(HardcopyTest, QuillavenNamesItsFileAndTheCopyTakesTheTransferName) {
    auto device = connectFake();
    auto& setUp = instrumentGlobals().SetUp;
    setUp.FamilyCode = kFamilyCurrent;
    setUp.modelNumber = model::k7366;
    setUp.quillaven = 1;
    const std::string image = bitmapBytes(1234);
    device->answer("HCOP:SDUMP\r", "");
    device->answer("*OPC?\r", "1\n");
    device->answer("HCOP:SDUMP?\r", "QS_0001.BMP\n\r");
    device->answer("MMEM:CAT?\r", "10,20,\"QS_0001.BMP,BIN,1234\"\n");
    device->answer("DEV:MOD?\r", "SCOP\n");
    device->answer("TRIG:RUN:STAT?\r", "0\n");
    device->answer("MMEM:DATA? \"QS_0001.BMP\"\r", "#41234" + image + "\n\r");
    device->answer("MMEM:DEL \"QS_0001.BMP\"\r*OPC?\r", "1\n");
    EXPECT_GE(vk::control::DeclencheHardcopyDRL9676(*instrumentGlobals().session, "____b06_.tmp"), 0);
    EXPECT_TRUE(vk::testing::readWholeFile(vk::paths::workFolder() / "____b06_.tmp") == image);
    EXPECT_FALSE(fs::exists(vk::paths::workFolder() / "QS_0001.tmp"));
    EXPECT_TRUE(device->unexpected().empty());
    EXPECT_FALSE(instrumentGlobals().session->busy().isSet());
}
