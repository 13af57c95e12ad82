// `Controle` beyond the bytes: the busy flag shared with a second thread, the dead link, a failed
// change read back, the current family's run/stop and mode labels, trigger-source dimming with
// each source's own values, persistence, time base, the live-view button and the close.
#include "control/panel/control_rules.h"
#include "control_fixture.h"
#include "instrument/driver_status.h"
#include "instrument/instrument_globals.h"
#include "shell/state/shell_state.h"

#include <atomic>
#include <thread>

using namespace vk;
using namespace vk::instrument;
namespace cp = vk::control::cp;

namespace {

// Follows commits and button presses through `Controle` to their effects on the session, the
// instrument state, the panel and the popups. A test connects a fake device, gives it the answers
// for the read-back and opens the panel; it then acts and compares the writes made since a saved
// count. Popups are read from `calls_`, and calls to the live view are collected through a link
// installed for the length of the test. The answers must be in place before `open()`, which reads
// the settings. For the current family a commit starts with the query held here.
const std::string kCheck = "\r*IDN?\r";

class ControleBehaviour : public vk::testing::ControlTest {
protected:
    std::shared_ptr<link::FakeDevice>
    openCurrent(std::int32_t modelNumber = model::k9676,
                vk::testing::FullRecord record = vk::testing::FullRecord::plain()) {
        // The record is given as an answer after connecting and before opening, so a test can pass
        // its own record and find it in the controls.
        auto device = connect(kFamilyCurrent, modelNumber);
        device->answer("\rSYST:SET?\r", record.reply());
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(open(), 0);
        return device;
    }
};

TEST_F(ControleBehaviour, ACommitWaitsWhileTheLiveLoopHoldsTheSession) {
    auto device = openCurrent();
    auto& busy = instrumentGlobals().session->busy();
    // Tells the main thread that the flag is taken. Without this wait the commit could run before
    // the other thread acquires it, and the test would show nothing about waiting.
    std::atomic<bool> holding{false};
    std::atomic<std::size_t> writesAtRelease{0};
    const std::size_t before = device->writes().size();
    std::thread loop([&] {
        busy.acquire();
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Counted before the release: once the flag is free, the waiting commit may write at any
        // moment and the count would no longer prove that it waited.
        writesAtRelease = device->writes().size();
        busy.release();
    });
    while (!holding)
        std::this_thread::yield();
    commit(cp::MinMax, 1);
    loop.join();
    // Nothing went out while the other thread held the flag; the commit went out after it.
    EXPECT_EQ(writesAtRelease.load(), before);
    EXPECT_EQ(writesFrom(*device, before), (std::vector<std::string>{kCheck, "AVER:TYPE ENV\r"}));
    // The commit takes the flag for itself too, so this also shows that it gave it back.
    EXPECT_FALSE(busy.isSet());
}

TEST_F(ControleBehaviour, DeadLinkGivesMessage20AndSendsNothing) {
    auto device = connect(kFamilyCurrent, model::k9676);
    device->answer("\rSYST:SET?\r", vk::testing::FullRecord::plain().reply());
    ASSERT_EQ(open(), 0);
    // The instrument stops answering.
    device = connectFake();
    // Set again for the new device so that the commit takes the current family's path, the one
    // that starts with the link check. The new device has no answer for that query.
    instrumentGlobals().SetUp.FamilyCode = kFamilyCurrent;
    commit(cp::MinMax, 1);
    // No change goes out; the panel's close, on the way out, still clears the status.
    EXPECT_EQ(device->writes(), (std::vector<std::string>{kCheck, "*CLS\r"}));
    EXPECT_NE(std::find(calls_.begin(), calls_.end(), "Popup Error n° -120"), calls_.end());
    // The session is closed, and the panel with it.
    EXPECT_EQ(instrumentGlobals().session, nullptr);
    EXPECT_EQ(instrumentGlobals().SetUp.FamilyCode, kFamilyNone);
    EXPECT_EQ(panel(), 0);
    // Closing the session also has to clear this, along with the family code and the panel handle.
    EXPECT_FALSE(DialCom::isSet());
}

TEST_F(ControleBehaviour, ARefusedChangeIsReportedAndReadBack) {
    auto device = openCurrent();
    // Moves the ring to 5, away from the 4 that the record gives, so that the read-back further
    // down makes a visible difference.
    commit(cp::range(0), 5);
    const std::size_t before = device->writes().size();
    calls_.clear();
    // A range the driver's table does not hold: nothing sent, the user told, the panel read back.
    control::TrtVertical(0, 17);
    EXPECT_EQ(calls_, (std::vector<std::string>{"Popup Error n° -127"}));
    // There is no link check in this list because `TrtVertical` is called directly and not through
    // a commit. The status is cleared first, then the settings are read.
    EXPECT_EQ(writesFrom(*device, before), (std::vector<std::string>{"*CLS\r", "\rSYST:SET?\r"}));
    EXPECT_EQ(ui::intValue(panel(), cp::range(0)), 4); // volts index 3 of the record: 20 mV
    // A refused value costs only the change: error -127 leaves the session open, where error -120
    // closes it.
    EXPECT_NE(instrumentGlobals().session, nullptr);
}

TEST_F(ControleBehaviour, AFailedWriteClosesTheSessionAndThePanel) {
    auto device = connect('A');
    answerReadBack(*device);
    ASSERT_EQ(open(), 0);
    // The failure is placed on the coupling command itself. This family sends no link check before
    // a change, so the write is the first thing that can fail.
    device->expect(":INP1:COUP DC\n", "", link::kErrorIo);
    commit(cp::coupling(0), 1);
    EXPECT_NE(std::find(calls_.begin(), calls_.end(), "Popup Error n° -120"), calls_.end());
    EXPECT_EQ(instrumentGlobals().session, nullptr);
    EXPECT_EQ(panel(), 0);
}

TEST_F(ControleBehaviour, RunStopLabelsFollowTheTriggerMode) {
    auto device = openCurrent();
    auto& s = instrumentGlobals().SetUp;
    EXPECT_EQ(ui::label(panel(), cp::RunStop), "RUN");
    commit(cp::TriggerMode, 2);
    EXPECT_EQ(ui::label(panel(), cp::RunStop), "ARM");
    EXPECT_EQ(s.runState, 0);
    std::size_t before = device->writes().size();
    press(cp::RunStop);
    // Mode 2 left the run state at 0, so the press sends 1. The state stays 0 afterwards, which is
    // why the label is still ARM and another press would send 1 again.
    EXPECT_EQ(writesFrom(*device, before), (std::vector<std::string>{kCheck, ":TRIG:RUN:STAT 1\r"}));
    EXPECT_EQ(ui::label(panel(), cp::RunStop), "ARM");
    commit(cp::TriggerMode, 0);
    EXPECT_EQ(ui::label(panel(), cp::RunStop), "RUN");
    before = device->writes().size();
    press(cp::RunStop);
    // Choosing mode 0 counted as running, so this press sends 0 and the label turns to STOP.
    EXPECT_EQ(writesFrom(*device, before), (std::vector<std::string>{kCheck, ":TRIG:RUN:STAT 0\r"}));
    EXPECT_EQ(ui::label(panel(), cp::RunStop), "STOP");
}

TEST_F(ControleBehaviour, TriggerSourceShowsItsOwnSettings) {
    openCurrent(2674);
    auto& s = instrumentGlobals().SetUp;
    std::vector<int> arrow;
    control::LiveViewLink l;
    l.triggerArrowColour = [&](int c) { arrow.push_back(c); };
    control::ScopedLiveViewLink live(l);
    // One entry per trigger source, with neighbours that differ: moving to source 1 must show
    // slope 0 and coupling 1, which a value left over from source 0 (1 and 0) would not match.
    s.triggerSlope = {1, 0, 1, 0, 1, 0, 1};
    s.triggerCoupling = {0, 1, 2, 3, 0, 1, 2};
    commit(cp::TriggerSource, 1);
    EXPECT_EQ(ui::intValue(panel(), cp::TriggerSlope), 0);
    EXPECT_EQ(ui::intValue(panel(), cp::TriggerCoupling), 1);
    EXPECT_FALSE(ui::isDimmed(panel(), cp::TriggerCoupling));
    commit(cp::TriggerSource, 4); // LINE
    EXPECT_TRUE(ui::isDimmed(panel(), cp::TriggerCoupling));
    EXPECT_TRUE(ui::isDimmed(panel(), cp::NoiseReject));
    commit(cp::TriggerSource, 2);
    EXPECT_FALSE(ui::isDimmed(panel(), cp::TriggerCoupling));
    // A slope chosen for this source is kept for it.
    commit(cp::TriggerSlope, 0);
    EXPECT_EQ(s.triggerSlope[2], 0);
    // Three changes of source give three colours, with 0 for LINE, which has no channel colour.
    // The slope commit adds none.
    EXPECT_EQ(arrow, (std::vector<int>{s.channelColours[1], 0, s.channelColours[2]}));
}

TEST_F(ControleBehaviour, TimeBaseKeepsTheDelayInDivisionsAndShowsNotice52) {
    openCurrent();
    auto& s = instrumentGlobals().SetUp;
    // The delay is worth 3 divisions here. At 2 ms per division the same 3 divisions make 6 ms.
    s.timePerDivision = 1e-3;
    s.triggerDelay = 3e-3;
    commit(cp::TimeBase, 19); // 2 ms
    EXPECT_DOUBLE_EQ(s.triggerDelay, 6e-3);
    EXPECT_EQ(ui::intValue(panel(), cp::TimeBaseTwin), 19);
    EXPECT_FALSE(ui::isVisible(panel(), cp::FastTimeBaseNotice));
    // Firmware below 3.0 is one condition of the notice and a time base index up to 5 is another,
    // so from here on the index alone turns it on and off.
    s.firmwareVersion = 2.9;
    commit(cp::TimeBase, 5);
    EXPECT_TRUE(ui::isVisible(panel(), cp::FastTimeBaseNotice));
    commit(cp::TimeBase, 6);
    EXPECT_FALSE(ui::isVisible(panel(), cp::FastTimeBaseNotice));
}

TEST_F(ControleBehaviour, RangeSetsVoltsAndOffsetAndTheTwinFollows) {
    openCurrent();
    auto& s = instrumentGlobals().SetUp;
    s.verticalPosition[1] = 44;
    commit(cp::range(1), 1);
    EXPECT_DOUBLE_EQ(s.voltsPerDivision[1], 0.0025);
    // A position of 44 at 22 units per division is 2 divisions, so at 2.5 mV per division the
    // offset is 5 mV.
    EXPECT_DOUBLE_EQ(s.offset[1], 0.0025 * 44 / 22);
    EXPECT_EQ(ui::intValue(panel(), cp::rangeTwin(1)), 1);
    // Moving a twin changes its ring at once, without a command.
    ui::setValue(panel(), cp::rangeTwin(2), 7);
    ui::raiseControlEvent(panel(), cp::rangeTwin(2), ui::Event::ValueChanged);
    EXPECT_EQ(ui::intValue(panel(), cp::range(2)), 7);
}

TEST_F(ControleBehaviour, PersistenceChoices) {
    vk::testing::FullRecord record = vk::testing::FullRecord::plain();
    auto device = connect(kFamilyCurrent, 3502);
    auto& s = instrumentGlobals().SetUp;
    // Set before the panel is opened, as the palette control is expected to be visible straight
    // after opening.
    s.middleGeneration = 1;
    device->answer("\rSYST:SET?\r", record.reply());
    ASSERT_EQ(open(), 0);
    EXPECT_TRUE(ui::isVisible(panel(), cp::PersistencePalette));
    std::size_t before = device->writes().size();
    commit(cp::Persistence, 1);
    // Order matters in this list: the palette and the time are sent first, and persistence is
    // switched on last.
    EXPECT_EQ(writesFrom(*device, before),
              (std::vector<std::string>{kCheck, ":DISP:TRAC:PERS:PALE MONO\r", ":DISP:TRAC:PERS:TIME 100ms\r",
                                        ":DISP:PERS 1\r"}));
    EXPECT_FALSE(ui::isDimmed(panel(), cp::PersistencePalette));
    // Persistence again while on: nothing sent.
    before = device->writes().size();
    commit(cp::Persistence, 1);
    EXPECT_EQ(writesFrom(*device, before), (std::vector<std::string>{kCheck}));
    // Afterglow switches persistence off and sets the afterglow flag.
    before = device->writes().size();
    commit(cp::Persistence, -1);
    EXPECT_EQ(writesFrom(*device, before), (std::vector<std::string>{kCheck, ":DISP:PERS 0\r"}));
    EXPECT_EQ(s.afterglow, 1);
    EXPECT_EQ(s.persistenceOn, 0);
    EXPECT_TRUE(ui::isDimmed(panel(), cp::PersistencePalette));
}

TEST_F(ControleBehaviour, LiveViewButton) {
    openCurrent();
    auto& s = instrumentGlobals().SetUp;
    // No live view in the program: the button leaves everything as it is.
    press(cp::LiveView);
    EXPECT_EQ(ui::label(panel(), cp::LiveView), std::string(control::kLiveStopped));
    std::vector<std::string> live;
    control::LiveViewLink l;
    // The callback sets `liveRun` itself, as the panel reads the run state from there, and its
    // true result reports that the live view started.
    l.start = [&](int) {
        live.push_back("start");
        s.liveRun = 1;
        return true;
    };
    l.stop = [&](int) {
        live.push_back("stop");
        s.liveRun = 0;
    };
    l.positionTrigger = [&] { live.push_back("positionTrigger"); };
    control::ScopedLiveViewLink link(l);
    // The hook takes the same path as a press of the button, so the label and the dimming must
    // follow in the same way.
    shell::options::optionsHooks().pressLiveViewButton();
    EXPECT_EQ(ui::label(panel(), cp::LiveView), std::string(control::kLiveRunning));
    EXPECT_FALSE(ui::isDimmed(panel(), cp::XY));
    EXPECT_TRUE(ui::isDimmed(panel(), cp::XChannel));
    commit(cp::XY, 1);
    EXPECT_EQ(s.xyOn, 1);
    EXPECT_FALSE(ui::isDimmed(panel(), cp::XChannel));
    press(cp::LiveView);
    EXPECT_EQ(ui::label(panel(), cp::LiveView), std::string(control::kLiveStopped));
    // Stopping the live view also ends XY: the state, the control's value and its dimming are all
    // reset, so a later start does not begin in XY.
    EXPECT_EQ(s.xyOn, 0);
    EXPECT_EQ(ui::intValue(panel(), cp::XY), 0);
    EXPECT_TRUE(ui::isDimmed(panel(), cp::XY));
    // `positionTrigger` comes once, after the stop; starting the live view and switching XY on do
    // not call it.
    EXPECT_EQ(live, (std::vector<std::string>{"start", "stop", "positionTrigger"}));
}

TEST_F(ControleBehaviour, CloseClearsEachFamilysStatusAndUnlocks) {
    struct Case {
        std::uint8_t family;
        std::vector<std::string> sent;
    };
    for (const auto& c : {Case{kFamilyCurrent, {"*CLS\r"}}, Case{'C', {":SYST:KLOC OFF\n", "*CLS\n"}},
                          Case{kFamilyKT7833, {}}}) {
        SCOPED_TRACE(c.family);
        // Each family starts from a fresh program, so the session and state of the previous one
        // cannot change what this close sends.
        freshProgram();
        auto device = connect(c.family, c.family == kFamilyCurrent ? model::k9676 : 0);
        answerReadBack(*device);
        ASSERT_EQ(open(), 0);
        // Marks the Control panel as the active window, so that the return to `kNoGraph` below is
        // the work of the close.
        shell::shellState().grafic = shell::kControlPanelActive;
        const std::size_t before = device->writes().size();
        press(cp::Close);
        // The 'C' family has its keyboard lock released before the status is cleared, and KT7833
        // gets no bytes at all.
        EXPECT_EQ(writesFrom(*device, before), c.sent);
        EXPECT_EQ(panel(), 0);
        EXPECT_EQ(shell::shellState().grafic, shell::kNoGraph);
    }
}

} // namespace
