// The current family's settings operations: one table of (operation, instrument flags,
// arguments) -> the exact bytes written, over the scripted fake session; the status operation's
// replies; the operation matrix and the status table.
#include "instrument/driver_operations.h"
#include "instrument/driver_status_table.h"
#include "instrument/drl9676/settings_commands.h"
#include "instrument/model_band.h"
#include "instrument_fixture.h"
#include "support/comma_locale.h"

#include <functional>

using namespace vk::instrument;
namespace ds = vk::instrument::driver_status;
using vk::link::Session;
using vk::link::Status;

namespace {

// The instrument properties on which the choice of command depends. The defaults describe an
// ordinary instrument of the current family, and each variant changes only what its cases need.
struct Flags {
    std::int32_t model = model::k9676;
    double firmware = 2.5;
    int middle = 0;
    int quillaven = 0;
    int triggerMode = 1;
    int runState = 0;
};

// One row of the table. A refused call expects empty bytes, meaning that nothing reached the
// instrument, together with the status that names the bad argument.
struct Case {
    const char* what;
    Flags flags;
    std::function<Status(Session&)> call;
    std::string bytes; // every write, concatenated
    Status status = 0;
};

std::vector<Case> cases() {
    const Flags plain;
    // Firmware 1.5 selects the BAND:AUTO form with the raw setting, where the default 2.5 sends a
    // frequency: setting 2 becomes 1500000.
    Flags oldDrl = plain;
    oldDrl.firmware = 1.5;
    // Copied from oldDrl, so it keeps firmware 1.5 and differs only in the model.
    Flags drl9976 = oldDrl;
    drl9976.model = model::k9976;
    // These three variants build on one another. Trigger mode 2 expects INIT:NAME, while the other
    // two expect INIT:CONT:NAME, and mode 0 also adds TRIG:ATRIG at the end. Changing an earlier
    // variant changes the later ones.
    Flags middleSingle = plain;
    middleSingle.middle = 1;
    middleSingle.triggerMode = 2;
    Flags middleAuto = middleSingle;
    middleAuto.triggerMode = 0;
    middleAuto.runState = 1;
    Flags middleNormal = middleAuto;
    middleNormal.triggerMode = 1;
    Flags quillaven = plain;
    quillaven.quillaven = 1;
    // The firmware is set low so that only the model number can be what selects TRIG:HYST here.
    // newFirmware does the reverse, with an ordinary model. Both expect three times the setting: 2
    // gives 6 and 1 gives 3.
    Flags aboveThreshold = plain;
    aboveThreshold.model = ModelBand::kNoiseFilterThreshold + 2;
    aboveThreshold.firmware = 1.0;
    Flags newFirmware = plain;
    newFirmware.firmware = 3.0;
    // Argument statuses count the session as the first argument, so a bad range is the third and a
    // bad time base the second. Ranges run from 0 to 16 and time bases from 0 to 34, with the
    // first value beyond each refused. Trigger sources start at 0, so 2 is INT3. A quote in a hard
    // copy name would end the quoted string early, so that name is refused.
    return {
        {"display on", plain, [](Session& s) { return dvDRL9676_validInp(s, 2, 1); }, ":DISP:TRAC:STAT2 1\r"},
        {"range 0", plain, [](Session& s) { return dvDRL9676_rangeInp(s, 1, 0); }, ":VOLT1:RANG:PTP 10E-3\r"},
        {"range 16", plain, [](Session& s) { return dvDRL9676_rangeInp(s, 4, 16); },
         ":VOLT4:RANG:PTP 1600\r"},
        {"range 17", plain, [](Session& s) { return dvDRL9676_rangeInp(s, 4, 17); }, "",
         ds::kBadThirdArgument},
        {"offset", plain, [](Session& s) { return dvDRL9676_offsetInp(s, 3, -1.25); },
         "\rVOLT3:RANG:OFFS -1.250000\r"},
        {"coupling GND", plain, [](Session& s) { return dvDRL9676_couplingInp(s, 2, 2); },
         ":INP2:COUP GROUND\r"},
        {"coupling -1", plain, [](Session& s) { return dvDRL9676_couplingInp(s, 2, -1); }, "",
         ds::kBadThirdArgument},
        {"bandwidth old DRL9676", oldDrl, [](Session& s) { return dvDRL9676_BWLimit(s, 3, 2); },
         ":BAND3:AUTO 2\r"},
        {"bandwidth old DRL9976", drl9976, [](Session& s) { return dvDRL9676_BWLimit(s, 1, 3); },
         ":BAND1:AUTO 3\r"},
        {"bandwidth firmware 2.0", plain, [](Session& s) { return dvDRL9676_BWLimit(s, 3, 2); },
         ":BAND3 1500000.000000\r"},
        {"bandwidth off", plain, [](Session& s) { return dvDRL9676_BWLimit(s, 1, 0); }, ":BAND1 0.000000\r"},
        {"time base 0", plain, [](Session& s) { return dvDRL9676_timeBase(s, 0); },
         ":DISP:TRAC:X:PDIV 1.000000e-09\r"},
        {"time base 34", plain, [](Session& s) { return dvDRL9676_timeBase(s, 34); },
         ":DISP:TRAC:X:PDIV 2.000000e+02\r"},
        {"time base 35", plain, [](Session& s) { return dvDRL9676_timeBase(s, 35); }, "",
         ds::kBadSecondArgument},
        {"trigger auto", plain, [](Session& s) { return dvDRL9676_modeTrig(s, 0); }, ":TRIG:ATRIG ON\r"},
        {"trigger single", plain, [](Session& s) { return dvDRL9676_modeTrig(s, 2); }, ":INIT:NAME EDGE\r"},
        {"source older", plain, [](Session& s) { return dvDRL9676_sourceTrig(s, 6); }, ":TRIG:SOUR EXT5\r"},
        {"source LINE single", middleSingle, [](Session& s) { return dvDRL9676_sourceTrig(s, 4); },
         ":INIT:NAME LINE\r"},
        {"source INT3 single", middleSingle, [](Session& s) { return dvDRL9676_sourceTrig(s, 2); },
         ":INIT:NAME EDGE\rTRIG:SOUR INT3\r"},
        {"source INT2 auto", middleAuto, [](Session& s) { return dvDRL9676_sourceTrig(s, 1); },
         ":INIT:CONT:NAME EDGE,1\rTRIG:SOUR INT2\rTRIG:ATRIG 1\r"},
        {"source LINE auto", middleAuto, [](Session& s) { return dvDRL9676_sourceTrig(s, 4); },
         ":INIT:CONT:NAME LINE,1\rTRIG:ATRIG 1\r"},
        {"source EXT normal", middleNormal, [](Session& s) { return dvDRL9676_sourceTrig(s, 5); },
         ":INIT:CONT:NAME EDGE,1\rTRIG:SOUR EXT\r"},
        {"source 7", plain, [](Session& s) { return dvDRL9676_sourceTrig(s, 7); }, "",
         ds::kBadSecondArgument},
        {"trigger coupling DC", plain, [](Session& s) { return dvDRL9676_couplingTrig(s, 1); },
         ":TRIG:COUP DC\r"},
        {"trigger coupling TV line", plain, [](Session& s) { return dvDRL9676_couplingTrig(s, 5); },
         "TRIG:VID:LINE:SEL ALL\r"},
        {"Quillaven filter HFR", quillaven, [](Session& s) { return dvDRL9676_couplingTrig(s, 1); },
         ":TRIG:HYST 1\rTRIG:FILT:HPAS 0\r"},
        {"Quillaven noise", quillaven, [](Session& s) { return dvDRL9676_couplingTrig(s, 4); },
         "TRIG:HYST 3\r"},
        {"Quillaven 5", quillaven, [](Session& s) { return dvDRL9676_couplingTrig(s, 5); }, "",
         ds::kBadSecondArgument},
        {"slope", plain, [](Session& s) { return dvDRL9676_slopeTrig(s, 1); }, ":TRIG:SLOP POS\r"},
        {"noise filter", plain, [](Session& s) { return dvDRL9676_noiseTrig(s, 2); }, "TRIG:FILT:NOIS 2\r"},
        {"noise above threshold", aboveThreshold, [](Session& s) { return dvDRL9676_noiseTrig(s, 2); },
         "TRIG:HYST 6\r"},
        {"noise firmware 3", newFirmware, [](Session& s) { return dvDRL9676_noiseTrig(s, 1); },
         "TRIG:HYST 3\r"},
        {"run", plain, [](Session& s) { return dvDRL9676_runStop(s, 1); }, ":TRIG:RUN:STAT 1\r"},
        {"hard copy start", plain, [](Session& s) { return dvDRL9676_runHardcopy(s, 1); }, "HCOP:SDUMP\r"},
        {"hard copy undo", plain, [](Session& s) { return dvDRL9676_runHardcopy(s, 0); },
         "HCOP:SDUMP:UNDO\r"},
        {"hard copy to a name", plain,
         [](Session& s) { return dvDRL9676_setHardcopy(s, 6, 0, "/tmp/hcopy.bmp", 1); },
         "HCOP:DEST \"/tmp/hcopy.bmp\"\rHCOP:DEV:LANG BMP;COL 1\r*ESR?\r", 0},
        {"hard copy to a port", plain,
         [](Session& s) { return dvDRL9676_setHardcopy(s, 3, 2, "ignored", 0); },
         "HCOP:DEST \"CENT\"\rHCOP:DEV:LANG PCL;COL 0\r*ESR?\r", 0},
        {"hard copy name with a quote", plain,
         [](Session& s) { return dvDRL9676_setHardcopy(s, 6, 0, "a\"\rHCOP", 1); }, "",
         ds::kBadFourthArgument},
        {"persistence", plain, [](Session& s) { return dvDRL9676_persistence(s, 1); }, ":DISP:PERS 1\r"},
        {"persistence parameters", plain, [](Session& s) { return dvDRL9676_ParamPersistence(s, 1, 8); },
         ":DISP:TRAC:PERS:PALE MULTI\r:DISP:TRAC:PERS:TIME inf\r"},
        {"persistence empty time", plain, [](Session& s) { return dvDRL9676_ParamPersistence(s, 0, 0); },
         ":DISP:TRAC:PERS:PALE MONO\r:DISP:TRAC:PERS:TIME \r"},
        {"min-max", plain, [](Session& s) { return dvDRL9676_MinMax(s, 1); }, "AVER:TYPE ENV\r"},
        {"eye", plain, [](Session& s) { return dvDRL9676_Cumul(s, 1, 1); }, "DEV:MOD EYE\r"},
        {"accumulation", plain, [](Session& s) { return dvDRL9676_Cumul(s, 0, 1); }, "DISP:TRAC:MODE ACC\r"},
        {"autoscale", plain, [](Session& s) { return dvDRL9676_autoScale(s); }, ":AUTOS:EXE\r*OPC?\r", 0},
    };
}

class SettingsCommandsTest : public vk::testing::InstrumentTest {
protected:
    void runTable() {
        for (const auto& c : cases()) {
            SCOPED_TRACE(c.what);
            // The globals are shared between rows, so all six flags are set each time; a flag left
            // out would keep the value of the row before.
            auto& g = instrumentGlobals();
            g.SetUp.modelNumber = c.flags.model;
            g.SetUp.firmwareVersion = c.flags.firmware;
            g.SetUp.middleGeneration = c.flags.middle;
            g.SetUp.quillaven = c.flags.quillaven;
            g.SetUp.triggerMode = c.flags.triggerMode;
            g.SetUp.runState = c.flags.runState;
            // A new device per row starts with an empty list of writes, and the session used below
            // belongs to it.
            auto device = connectFake();
            // Only the hard copy and autoscale rows ask for these answers. Without them those
            // calls would end in a time-out instead of status 0.
            device->answer("*ESR?\r", "0\n").answer(":AUTOS:EXE\r*OPC?\r", "1\n");
            EXPECT_EQ(c.call(*g.session), c.status);
            // The writes are joined before comparing, so the table fixes the bytes sent and not
            // how a function divides them into writes.
            std::string all;
            for (const auto& w : device->writes())
                all += w;
            EXPECT_EQ(all, c.bytes);
        }
    }
};

} // namespace

TEST_F(SettingsCommandsTest, EveryOperationWritesItsExactCommand) {
    runTable();
}

// Runs the same table, in which the offset, bandwidth and time base rows hold decimal numbers.
// Formatting that followed the locale would send -1,250000 for the offset.
TEST_F(SettingsCommandsTest, NumbersKeepTheirPointUnderACommaLocale) {
    vk::testing::ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale available";
    runTable();
}

// Autoscale takes the instrument longer than an ordinary command, so the time-out goes up to 10000
// for the answer and back to 2000 afterwards.
TEST_F(SettingsCommandsTest, AutoscaleWaitsLongerForItsAnswerThenRestoresTheTimeOut) {
    auto device = connectFake();
    device->expect(":AUTOS:EXE\r*OPC?\r", "1\n");
    EXPECT_EQ(dvDRL9676_autoScale(*instrumentGlobals().session), 0);
    std::vector<std::string> timeouts;
    for (const auto& e : device->events())
        if (e.rfind("timeout", 0) == 0) timeouts.push_back(e);
    EXPECT_EQ(timeouts, (std::vector<std::string>{"timeout 10000", "timeout 2000"}));
    // No answer: the read's time-out is the result, and the time-out is still put back.
    auto silent = connectFake();
    // The time-out status has to survive the restoring step, which must not replace it with its
    // own result.
    EXPECT_EQ(dvDRL9676_autoScale(*instrumentGlobals().session), vk::link::kErrorTimeout);
    EXPECT_EQ(silent->lastAttributes().timeoutMs, 2000);
}

// Only the low byte of the reply counts, and in it the IEEE 488.2 bits for execution errors (16)
// and command errors (32). 288 is 256 + 32 and is refused, 256 alone is not, and the query error
// bit (4) is let through.
TEST_F(SettingsCommandsTest, EventStatusReplies) {
    struct Reply {
        std::string text;
        Status status;
    };
    for (const auto& r :
         {Reply{"0\n", 0}, Reply{"32\n", ds::kCommandRefused}, Reply{"16\n", ds::kCommandRefused},
          Reply{"4\n", 0}, Reply{"288\n", ds::kCommandRefused}, // low byte 0x20
          Reply{"256\n", 0}, Reply{"none\n", ds::kReplyNotUnderstood}}) {
        auto device = connectFake();
        device->expect("*ESR?\r", r.text);
        EXPECT_EQ(dvDRL9676_instrStatus(*instrumentGlobals().session), r.status) << r.text;
    }
    // No answer is scripted, so the read's own time-out is returned and not the status for an
    // unreadable reply.
    auto silent = connectFake();
    EXPECT_EQ(dvDRL9676_instrStatus(*instrumentGlobals().session), vk::link::kErrorTimeout);
}

TEST(DriverOperations, MatrixNamesEachFamilysFunctionOrNone) {
    // driverFamilyOf reports success as its result and writes the family into f, so each lookup is
    // asserted before f is read.
    DriverFamily f{};
    ASSERT_TRUE(driverFamilyOf('M', f));
    EXPECT_EQ(f, DriverFamily::Current);
    ASSERT_TRUE(driverFamilyOf('C', f));
    EXPECT_EQ(f, DriverFamily::KT5833);
    ASSERT_TRUE(driverFamilyOf('l', f));
    EXPECT_EQ(f, DriverFamily::KT7833);
    // Codes without a family are refused at both ends of the byte range.
    EXPECT_FALSE(driverFamilyOf(0, f));
    EXPECT_FALSE(driverFamilyOf(255, f));
    EXPECT_EQ(driverFunction(MatrixOperation::Autoset, DriverFamily::KT6333), "dvKT6333_runAutoset");
    // An empty name means that the family has no function for the operation.
    EXPECT_EQ(driverFunction(MatrixOperation::Status, DriverFamily::KT7833), "");
    EXPECT_EQ(driverFunction(MatrixOperation::ScreenImage, DriverFamily::Current), "");
    // A family may use another family's function: KT7833 opens through the one named after KT5833.
    EXPECT_EQ(driverFunction(MatrixOperation::Open, DriverFamily::KT7833), "dvKT5833_init");
    // Every current-family settings and transfer operation is named after its family.
    int current = 0;
    for (const auto& row : driverOperationMatrix()) {
        // Column 0 belongs to the current family. Rows without a function there are skipped and
        // not counted.
        const auto name = row.function[0];
        if (name.empty()) continue;
        // Both prefixes are accepted, because the current family may also share a function with
        // KT5833.
        EXPECT_TRUE(name.rfind("dvDRL9676_", 0) == 0 || name.rfind("dvKT5833_", 0) == 0) << name;
        ++current;
    }
    // Fixes the number of operations the current family offers, so adding or removing one in the
    // matrix also means changing this number.
    EXPECT_EQ(current, 28);
}

// ownMessage turns a driver status into an error number for the user. Several statuses may share
// one: a refused command and a bad second argument both give 27.
TEST(DriverStatusTable, OwnMessagesAndTheRest) {
    EXPECT_EQ(ds::statusTable().size(), 16u);
    EXPECT_EQ(ds::ownMessage(ds::kFileNotFound), 18);
    EXPECT_EQ(ds::ownMessage(ds::kMemoryFull), 30);
    EXPECT_EQ(ds::ownMessage(ds::kCommandRefused), 27);
    EXPECT_EQ(ds::ownMessage(ds::kWrongFileKind), 7);
    EXPECT_EQ(ds::ownMessage(ds::kBadSecondArgument), 27);
    // A status without a message of its own gives no value, as does -1, so the caller has to
    // handle that case.
    EXPECT_EQ(ds::ownMessage(ds::kTraceNotListed), std::nullopt);
    EXPECT_EQ(ds::ownMessage(-1), std::nullopt);
    for (const auto& s : ds::statusTable()) {
        // Codes must be below 0 because the operations use 0 for success.
        EXPECT_LT(s.code, 0);
        EXPECT_FALSE(s.meaning.empty());
    }
}
