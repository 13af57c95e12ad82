// `Controle`: each committed control of the Control panel sends its family's exact bytes through
// the family's driver, after the current family's link check.
#include "control_fixture.h"
#include "instrument/instrument_globals.h"

using namespace vk;
using namespace vk::instrument;
namespace cp = vk::control::cp;
using vk::instrument::kt7833::writeRequest;

namespace {

// Checks the exact bytes that a change on the Control panel puts on the link, family by family. A
// row names a control by its number, the value to commit and the writes expected; `run` performs
// the rows in order on one open panel and compares only what was written since the row began.
// State carries over from row to row, so a trigger mode chosen in one row decides what a later
// run/stop sends. The current family puts its `*IDN?` check before each change, while the other
// two families send the change alone.
struct Row {
    int control;
    int value; // -1: a button
    std::vector<std::string> writes;
};

class ControleDispatch : public vk::testing::ControlTest {
protected:
    void run(link::FakeDevice& device, const std::vector<Row>& rows) {
        for (const auto& row : rows) {
            SCOPED_TRACE("control " + std::to_string(row.control));
            // Taken anew for each row, so the writes of opening the panel and of earlier rows stay
            // out of the comparison.
            const auto before = device.writes().size();
            if (row.value < 0)
                press(row.control);
            else
                commit(row.control, row.value);
            EXPECT_EQ(writesFrom(device, before), row.writes);
        }
    }
};

const std::string kCheckQuery = "\r*IDN?\r";

TEST_F(ControleDispatch, CurrentFamilyEveryRow) {
    auto device = connect(kFamilyCurrent, model::k9676);
    device->answer("\rSYST:SET?\r", vk::testing::FullRecord::plain().reply());
    // Autoset asks `*OPC?` in the same write and needs this answer before it goes on to read the
    // settings back.
    device->answer(":AUTOS:EXE\r*OPC?\r", "1\r");
    ASSERT_EQ(open(), 0);
    // The order of the rows matters. Control 29 chooses single mode, which leaves the run state at
    // 0, so the press of 42 sends 1. Controls 25 and 24 both set the time base, with 18 giving 1
    // ms and 19 giving 2 ms.
    run(*device, {
                     {3, 0, {kCheckQuery, ":DISP:TRAC:STAT1 0\r"}},
                     {11, 5, {kCheckQuery, ":VOLT1:RANG:PTP 400E-3\r"}},
                     {8, 3, {kCheckQuery, ":VOLT2:RANG:PTP 80E-3\r"}},
                     {15, 1, {kCheckQuery, ":INP1:COUP DC\r"}},
                     {20, 2, {kCheckQuery, ":BAND2 1500000.000000\r"}},
                     {25, 18, {kCheckQuery, ":DISP:TRAC:X:PDIV 1.000000e-03\r"}},
                     {24, 19, {kCheckQuery, ":DISP:TRAC:X:PDIV 2.000000e-03\r"}},
                     {27, 1, {kCheckQuery, ":TRIG:SOUR INT2\r"}},
                     {28, 3, {kCheckQuery, "TRIG:FILT:LPAS ON\r"}},
                     {29, 2, {kCheckQuery, ":INIT:NAME EDGE\r"}},
                     {30, 0, {kCheckQuery, ":TRIG:SLOP NEG\r"}},
                     {31, 1, {kCheckQuery, "TRIG:HYST 3\r"}},
                     {41, 1, {kCheckQuery, "AVER:TYPE ENV\r"}},
                     {42, -1, {kCheckQuery, ":TRIG:RUN:STAT 1\r"}},
                     // Autoset, then the settings read back.
                     {43, -1, {kCheckQuery, ":AUTOS:EXE\r*OPC?\r", "*CLS\r", "\rSYST:SET?\r"}},
                 });
    // The press in single mode would leave ARM. RUN shows that the settings read back after the
    // autoset replaced the mode and state.
    EXPECT_EQ(ui::label(panel(), cp::RunStop), "RUN");
    EXPECT_TRUE(calls_.empty());
}

TEST_F(ControleDispatch, KT5833EveryRow) {
    auto device = connect('A');
    answerReadBack(*device);
    ASSERT_EQ(open(), 0);
    run(*device, {
                     {11, 9, {":INP1:RANG 1\n"}},
                     {16, 2, {":INP2:COUP GND\n"}},
                     {25, 18, {":TIM:RANG 1E-3\n"}},
                     {27, 3, {":TRIG:SOUR LINE\n"}},
                     {28, 1, {":TRIG:COUP AC\n"}},
                     {29, 1, {":ACQ:MODE REFR;:TIM:MODE NORM\n"}},
                     {30, 1, {":TRIG:SLOP +\n"}},
                     // Running (continuous acquisition on): stop.
                     {42, -1, {":ABOR\n"}},
                     {42, -1, {":INIT:CONT ON\n"}},
                     // The current family's own settings never reach this family's link.
                     {41, 1, {}},
                     {31, 1, {}},
                 });
    // In single mode run/stop arms the instrument each time.
    run(*device, {{29, 2, {":ACQ:MODE SING\n"}}, {42, -1, {":INIT:IMM\n"}}, {42, -1, {":INIT:IMM\n"}}});
    // Single mode leaves the state at 1, stopped for this family, which is why both presses send
    // the same command.
    EXPECT_EQ(instrumentGlobals().SetUp.runState, 1);
}

TEST_F(ControleDispatch, KT7833EveryRow) {
    auto device = connect(kFamilyKT7833);
    answerReadBack(*device);
    ASSERT_EQ(open(), 0);
    // The expected writes are register and value pairs, apart from the run/stop row, which is
    // spelled out as a raw frame. Its first byte stands in a string literal of its own: joined to
    // the digits after it, `\x02` would take them in as more hexadecimal digits.
    run(*device, {
                     {11, 9, {writeRequest(6, 9)}},
                     {16, 1, {writeRequest(12, 1)}},
                     // Channel switches write the display-state registers of this family.
                     {4, 0, {writeRequest(14, 1)}},
                     {4, 1, {writeRequest(14, 0)}},
                     {25, 10, {writeRequest(22, 10)}},
                     {29, 2, {writeRequest(32, 2)}},
                     {27, 1, {writeRequest(34, 1)}},
                     {28, 3, {writeRequest(36, 3)}},
                     {30, 1, {writeRequest(38, 1)}},
                     {42,
                      -1,
                      {"\x02"
                       "04000008000401110523\x03"}},
                 });
}

} // namespace
